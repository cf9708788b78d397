// The UI application as a process on the first of two whole phones (messaging core and groups
// service each, the test server between them), driven only through its driver: its chats tab lists
// nothing before it has loaded, then the contact's one-to-one chat and the shared group's chat,
// newest first, each with its latest message, the own group messages included; a tap on a row opens
// that chat's page, where a typed text goes out by the page's visible Send and reaches the other phone.
#include "GroupPhonesTest.h"
#include "PavApp.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"
#include "testing/phone/UiApp.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string general = "tuqpim://conversation/1-%e2%80%8bGeneral%20Discussion";

// The chats tab as A's driver shows it.
struct ChatsTabScene {
    bool answered = false;
    bool active = false;
    QString description;
    // Each row's shown texts, top first, while the tab's own page is in front.
    QList<QStringList> rows;
    // The pages on the tab's pane, bottom to top, by class.
    QStringList pages;
    // The texts of the top page.
    QStringList top;
    // The front's lists: name and row count.
    QStringList lists;
    // Open dialogs by object name, and their shown texts.
    QStringList dialogs;
    QStringList dialogTexts;

    bool rowShows(int row, const QString& text) const { return row < rows.size() && rows.at(row).contains(text); }
    std::string text() const {
        QStringList shown;
        for (const QStringList& row : rows) shown << "[" + row.join(" | ") + "]";
        return QString("answered %1, active %2, \"%3\", rows %4, pages [%5]")
            .arg(answered)
            .arg(active)
            .arg(description, shown.join(", "),
                 pages.join(", ") + "], top [" + top.join(" | ") + "], lists [" + lists.join(", "))
            .toStdString();
    }
};

class PavChatsTabProcessTest : public test::GroupPhonesTest {
protected:
    PavChatsTabProcessTest() : GroupPhonesTest("0a0b0d91", "0b0b0d92", 541) {}

    ChatsTabScene chats() {
        ChatsTabScene out;
        UiApp::Answer answer;
        if (!m_app.command("cmd::dump", &answer) || answer.result != "ok") return out;
        const QJsonObject scene = QJsonDocument::fromJson(QByteArray::fromStdString(answer.scene)).object();
        QString title;
        for (const QJsonValue& value : scene["tabs"].toArray()) {
            const QJsonObject tab = value.toObject();
            if (tab["objectName"].toString() != "chats") continue;
            out.answered = true;
            out.active = tab["active"].toBool();
            out.description = tab["description"].toString();
            title = tab["title"].toString();
        }
        for (const QJsonValue& value : scene["panes"].toArray()) {
            if (value.toObject()["tab"].toString() != title) continue;
            for (const QJsonValue& page : value.toObject()["pages"].toArray()) {
                out.pages << page.toObject()["class"].toString();
                out.top.clear();
                for (const QJsonValue& text : page.toObject()["texts"].toArray()) out.top << text.toString();
            }
        }
        for (const QJsonValue& dialog : scene["dialogs"].toArray()) {
            out.dialogs << dialog.toObject()["objectName"].toString();
            for (const QJsonValue& text : dialog.toObject()["texts"].toArray()) out.dialogTexts << text.toString();
        }
        for (const QJsonValue& list : scene["lists"].toArray()) {
            out.lists << list.toObject()["objectName"].toString() + ":" +
                             QString::number(list.toObject()["rows"].toArray().size());
            if (!out.active || out.pages.size() != 1 || list.toObject()["objectName"].toString() != "listView")
                continue;
            for (const QJsonValue& row : list.toObject()["rows"].toArray()) {
                QStringList texts;
                for (const QJsonValue& text : row.toArray()) texts << text.toString();
                out.rows << texts;
            }
        }
        // Nothing may be listed before the tab has counted its chats.
        if (!out.rows.isEmpty() && out.description.isEmpty()) m_listedBeforeLoaded = true;
        m_last = out;
        m_scene = answer.scene;
        return out;
    }
    bool drive(const std::string& command) {
        UiApp::Answer answer;
        return m_app.command("cmd::" + command, &answer) && answer.result == "ok";
    }
    // Whether A's screen shows the action with its title, as its driver drew it (not in an overflow).
    bool drawsAction(const QString& name, const QString& title) {
        const QString path = m_shots.filePath(name + ".png");
        if (!drive("screenshot " + path.toStdString())) return false;
        QFile layout(m_shots.filePath(name + ".layout.json"));
        if (!layout.open(QIODevice::ReadOnly)) return false;
        const QString drawn = QString("ActionItem \"%1\" [%2]").arg(name, title);
        for (const QJsonValue& item : QJsonDocument::fromJson(layout.readAll()).object()["items"].toArray())
            if (item.toObject()["name"].toString() == drawn && item.toObject()["shown"].toString() == title)
                return true;
        return false;
    }
    // A types into the front chat's input and triggers its Send, once the screen shows it, as a user
    // would.
    void typeAndSend(const std::string& text) {
        ASSERT_TRUE(drive("type\ntext::" + text));
        ASSERT_TRUE(drawsAction("sendMessage", "Send")) << m_scene;
        ASSERT_TRUE(drive("trigger Send"));
    }
    // B's core writes to A in their one-to-one chat.
    void textFromB(const std::string& text) { ASSERT_TRUE(writeToFirstPhone(b, text)); }
    // Replies to A's own groups client announcing the group chat with its mark cleared.
    std::size_t chatsUnmarked() {
        std::size_t n = 0;
        for (const std::string& reply : groupsUi(a).replies())
            if (reply.find(R"("listChange":{"type":"groupConversation")") != std::string::npos &&
                reply.find(R"("isUpdated":false)") != std::string::npos)
                ++n;
        return n;
    }

    pav::test::PavApp m_app{a};
    QTemporaryDir m_shots;
    ChatsTabScene m_last;
    bool m_listedBeforeLoaded = false;
    std::string m_scene;
};

TEST_F(PavChatsTabProcessTest, TheChatsTabListsNewestFirstAndOpensTheTappedChat) {
    std::size_t unmarked = 0;
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    createGroup(script, a, "Team", "c1");
    inviteByPin(script, a, b, "tuqpim://group/1", "Alice", "i1");
    script
        .step(
            "A's pav starts on its chats tab, its finished setup in front",
            [&] {
                m_app.start();
                ASSERT_TRUE(m_app.awaitStart()) << m_app.output();
            },
            [&] {
                const ChatsTabScene tab = chats();
                return tab.active && tab.dialogs == QStringList{"setupDialog"};
            })
        .step(
            "Continue closes it once the setup shows as complete", [] {},
            [&] {
                const ChatsTabScene tab = chats();
                if (tab.dialogTexts.contains("Setup complete") && tab.dialogTexts.contains("Continue")) {
                    EXPECT_TRUE(drive("tap Continue"));
                    return false;
                }
                return tab.answered && tab.dialogs.isEmpty();
            })
        .step(
            "A shows its chats tab: no chat with a message yet", [&] { ASSERT_TRUE(drive("tab chats")); },
            [&] {
                const ChatsTabScene tab = chats();
                return tab.active && tab.description == "0 Active Chats" && tab.rows.isEmpty() &&
                       tab.top.contains("No current chats.");
            })
        .step(
            "B writes to A: B's chat is listed with its message, and the tab counts one chat in the singular",
            [&] { textFromB("hi A"); },
            [&] {
                const ChatsTabScene tab = chats();
                return tab.rows.size() == 1 && tab.rowShows(0, "hi A") && tab.description == "1 Active Chat";
            });
    sendChatMessage(script, b, a, "hello team");
    script
        .step(
            "A's tab shows B's group message on top, with its text", [] {},
            [&] {
                const ChatsTabScene tab = chats();
                return tab.rows.size() == 2 && tab.rowShows(0, "hello team") && tab.rowShows(1, "hi A") &&
                       tab.description == "2 Active Chats";
            })
        .step(
            "B writes to A again: the one-to-one chat rises", [&] { textFromB("one more"); },
            [&] {
                const ChatsTabScene tab = chats();
                return tab.rows.size() == 2 && tab.rowShows(0, "one more") && tab.rowShows(1, "hello team");
            })
        .step(
            "A writes in the group from its other client: A's tab shows it on top",
            [&] {
                groupsUi(a).request(
                    request("groupMessageSend",
                            {{"conversationMessagesUri", general}, {"message", "from A"}, {"cookie", "m2"}}));
            },
            [&] {
                const ChatsTabScene tab = chats();
                return tab.rows.size() == 2 && tab.rowShows(0, "from A") && tab.rowShows(1, "one more") &&
                       tab.description == "2 Active Chats";
            })
        .step(
            "a tap on the group chat clears its mark at the groups service and opens its page",
            [&] {
                unmarked = chatsUnmarked();
                ASSERT_TRUE(drive("tap from A"));
            },
            [&] {
                const ChatsTabScene tab = chats();
                return tab.pages.size() == 2 && tab.top.contains("from A") && tab.top.contains("hello team") &&
                       chatsUnmarked() > unmarked &&
                       m_app.log().find("Outgoing JSON (tuq): groupClearSplatConversation") != std::string::npos;
            })
        .step(
            "A types in the group chat and triggers its visible Send: the text reaches B",
            [&] { typeAndSend("Lunch at one?"); },
            [&] {
                chats();
                return groupsUi(b).replied(
                    {R"("listAdd":{"type":"groupMessage")", R"("message":"Lunch at one?")", R"("incoming":true)"});
            })
        .step(
            "back on the tab, a tap on B's chat opens it",
            [&] {
                // The first Back lowers the keyboard the typing left up.
                ASSERT_TRUE(drive("back"));
                ASSERT_TRUE(drive("back"));
            },
            [&] {
                const ChatsTabScene tab = chats();
                return tab.pages.size() == 1 && tab.rowShows(1, "one more");
            })
        .step(
            "the one-to-one chat's page", [&] { ASSERT_TRUE(drive("tap one more")); },
            [&] {
                const ChatsTabScene tab = chats();
                return tab.pages.size() == 2 && tab.top.contains("Bob") && tab.top.contains("one more") &&
                       tab.top.contains("End Chat");
            })
        .step(
            "A types in the one-to-one chat and triggers its visible Send: the text reaches B's core",
            [&] { typeAndSend("See you there"); },
            [&] {
                chats();
                return b.ui(Service::Core).replied({R"("type":"message")", R"("message":"See you there")"});
            })
        .step("SIGTERM ends pav", [&] { EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output(); });
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA's tab: " << m_last.text() << "\n"
                      << m_scene << "\n"
                      << logTails(m_phones);
    EXPECT_FALSE(m_listedBeforeLoaded);
    EXPECT_EQ(m_app.output().find("ERROR: AddressSanitizer"), std::string::npos) << m_app.output();
    EXPECT_EQ(m_app.output().find("runtime error"), std::string::npos) << m_app.output();
    EXPECT_EQ(m_app.log().find("Unable to load locale file"), std::string::npos) << "the build's translation loads";
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
