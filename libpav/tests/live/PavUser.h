// Test helper: the user of a phone's pav program, who acts only through its driver (tap, type,
// submit, trigger, pick...) and reads what it shows from the scene the driver answers with: the
// front (the newest sheet or dialog, else the active tab's top page), the front's lists, toasts.
#ifndef PAV_LIBPAV_TESTS_LIVE_PAVUSER_H
#define PAV_LIBPAV_TESTS_LIVE_PAVUSER_H

#include "PavApp.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Phone.h"
#include "testing/phone/UiApp.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pav::test {

class PavUser {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    explicit PavUser(testing::phone::Phone& phone) : m_phone(phone), m_app(phone) {}

    testing::phone::Phone& phone() { return m_phone; }
    PavApp& app() { return m_app; }

    // The driver's answer to the command ("tap Send", "type tokenEntry"...) with its attributes
    // (name, value; a value of several lines goes as a JSON string): "ok" or why not. The answer
    // may take up to timeoutMs (a search of a long list for a row takes longer than most).
    std::string act(std::string const& command, Attributes const& attributes = {}, int timeoutMs = 30000) {
        std::string lines;
        if (std::string const refused = prv_lines(command, attributes, lines); !refused.empty()) return refused;
        testing::phone::UiApp::Answer answer;
        // A toast takes the presses under it until it goes: the user waits for it, as long as a
        // toast with a button shows.
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(7000);
        do {
            if (!m_app.command(lines, &answer, timeoutMs)) return "no answer to " + command;
            prv_keep(answer.scene);
            if (answer.result.find(" is under the toast ") == std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (std::chrono::steady_clock::now() < deadline);
        return answer.result;
    }
    // The same, expected to succeed: as a person does it, once what it acts on is drawn (a tab's
    // list, the page a tap opens, the dialog a trigger asks), however soon after the step before.
    void drive(std::string const& command, Attributes const& attributes = {}) {
        std::string lines;
        std::string result = prv_lines(command, attributes, lines);
        testing::phone::UiApp::Answer answer;
        if (result.empty()) result = m_app.press(lines, &answer) ? answer.result : "no answer to " + command;
        if (!answer.scene.empty()) prv_keep(answer.scene);
        EXPECT_EQ(result, "ok") << command << "\n" << m_scene;
    }
    // A new look at the scene; false when the driver did not answer.
    bool look() { return act("dump") == "ok"; }
    // The phone's Back that leaves what is in front: while the on-screen keyboard is up (a chat's
    // composer takes the focus as it opens, a field typed keeps it), a first Back lowers it.
    void back() {
        if (look() && m_parsed.contains("keyboard")) drive("back");
        drive("back");
    }
    // The index of the control of that label among those the driver lists in front ("controls";
    // a row's context action is "ROW: ACTION"), -1 when none is.
    int controlIndex(QString const& label) {
        if (act("controls") != "ok") return -1;
        QJsonArray const controls = m_parsed["controls"].toArray();
        for (int i = 0; i < controls.size(); ++i)
            if (controls[i].toObject()["label"].toString() == label) return i;
        return -1;
    }
    // Acts on that control as a finger does: the driver's answer, or why nothing was acted on.
    std::string actOn(QString const& label) {
        int const index = controlIndex(label);
        return index < 0 ? "no control " + label.toStdString() + " in front" : act("act " + std::to_string(index));
    }

    // What the last look saw.
    // The finger acts on the first row of that kind (its provider's item type) in front: "ok", or
    // why it could not.
    std::string actOnRowOf(QString const& kind) {
        if (act("controls") != "ok") return "no controls";
        QJsonArray const controls = m_parsed["controls"].toArray();
        for (int i = 0; i < controls.size(); ++i) {
            QJsonObject const control = controls[i].toObject();
            if (control["kind"].toString() == "row" && control["rowKind"].toString().contains(kind))
                return act("act " + std::to_string(i));
        }
        return "no row of " + kind.toStdString() + " in front";
    }
    QJsonObject const& scene() const { return m_parsed; }
    std::string const& sceneText() const { return m_scene; }
    // The texts of the front.
    QStringList front() const { return prv_texts(prv_front()); }
    bool shows(QString const& text) const { return front().contains(text); }
    // The front's class or object name contains the name.
    bool frontIs(QString const& name) const {
        QJsonObject const top = prv_front();
        return top["class"].toString().contains(name) || top["objectName"].toString().contains(name);
    }
    // Each row of the front's lists, its texts.
    QList<QStringList> rows() const {
        QList<QStringList> all;
        for (QJsonValue const& list : m_parsed["lists"].toArray())
            for (QJsonValue const& row : list.toObject()["rows"].toArray()) {
                QStringList texts;
                for (QJsonValue const& text : row.toArray()) texts << text.toString();
                all << texts;
            }
        return all;
    }
    bool rowShows(QString const& text) const {
        for (QStringList const& row : rows())
            if (row.contains(text)) return true;
        return false;
    }
    bool toasted(QString const& text) const {
        for (QJsonValue const& toast : m_parsed["toasts"].toArray())
            if (toast.toString().contains(text)) return true;
        return false;
    }
    // A toast drawn now: it takes the clicks under it until it goes.
    bool toastShowing() const { return !m_parsed["toastsShown"].toArray().isEmpty(); }
    bool dialogOpen() const { return !m_parsed["dialogs"].toArray().isEmpty(); }
    bool sheetOpen() const { return !m_parsed["sheets"].toArray().isEmpty(); }
    // The active tab's object name and how many pages its pane holds.
    QString activeTab() const {
        for (QJsonValue const& tab : m_parsed["tabs"].toArray())
            if (tab.toObject()["active"].toBool()) return tab.toObject()["objectName"].toString();
        return QString();
    }
    int pages() const {
        QJsonArray const panes = m_parsed["panes"].toArray();
        for (QJsonValue const& pane : panes)
            if (pane.toObject()["tab"].toString() == prv_activeTitle())
                return pane.toObject()["pages"].toArray().size();
        return 0;
    }
    // What the application asked other applications to do, oldest first.
    QJsonArray invocations() const { return m_parsed["invocations"].toArray(); }
    // The URI the last look's platform share (wm.action.SHARE) was asked for, "" without one.
    std::string sharedUri() const {
        for (QJsonValue const& asked : invocations())
            if (asked.toObject()["action"].toString() == "wm.action.SHARE")
                return asked.toObject()["uri"].toString().toStdString();
        return std::string();
    }

    // Stops the program; it ends with status 0 and no sanitizer report.
    void stop() {
        if (!m_app.running()) return;
        EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output();
        EXPECT_EQ(m_app.output().find("ERROR: AddressSanitizer"), std::string::npos) << m_app.output();
        EXPECT_EQ(m_app.output().find("ERROR: LeakSanitizer"), std::string::npos) << m_app.output();
        EXPECT_EQ(m_app.output().find("runtime error"), std::string::npos) << m_app.output();
    }
    // For a failed story: the last scene and the end of the program's log.
    std::string report() const {
        std::string const log = m_app.log();
        return "--- pav of " + m_phone.pin() + ", last scene:\n" + m_scene + "\n--- its log's end:\n" +
               log.substr(log.size() > 3000 ? log.size() - 3000 : 0) + "\n";
    }

private:
    // The driver's lines of the command; why it can't be given, or "".
    static std::string prv_lines(std::string const& command, Attributes const& attributes, std::string& lines) {
        lines = "cmd::" + command;
        for (auto const& [name, value] : attributes) {
            // The answer would carry it instead of the command's own.
            if (name == "id") return "the attribute \"id\" is the command's own";
            if (value.find('\n') == std::string::npos) {
                lines += "\n" + name + "::" + value;
                continue;
            }
            QString const quoted = QString::fromUtf8(
                QJsonDocument(QJsonArray{QString::fromStdString(value)}).toJson(QJsonDocument::Compact));
            lines += "\n" + name + ":json:" + quoted.mid(1, quoted.size() - 2).toStdString();
        }
        return std::string();
    }
    void prv_keep(std::string const& scene) {
        QJsonDocument const parsed = QJsonDocument::fromJson(QByteArray::fromStdString(scene));
        if (!parsed.isObject()) return;
        m_scene = scene;
        m_parsed = parsed.object();
    }
    QString prv_activeTitle() const {
        for (QJsonValue const& tab : m_parsed["tabs"].toArray())
            if (tab.toObject()["active"].toBool()) return tab.toObject()["title"].toString();
        return QString();
    }
    QJsonObject prv_front() const {
        for (char const* kind : {"dialogs", "sheets"}) {
            QJsonArray const open = m_parsed[kind].toArray();
            if (!open.isEmpty()) return open.last().toObject();
        }
        QJsonObject top;
        for (QJsonValue const& pane : m_parsed["panes"].toArray()) {
            if (pane.toObject()["tab"].toString() != prv_activeTitle()) continue;
            QJsonArray const pages = pane.toObject()["pages"].toArray();
            if (!pages.isEmpty()) top = pages.last().toObject();
        }
        return top;
    }
    static QStringList prv_texts(QJsonObject const& described) {
        QStringList texts;
        for (QJsonValue const& text : described["texts"].toArray()) texts << text.toString();
        return texts;
    }

    testing::phone::Phone& m_phone;
    PavApp m_app;
    std::string m_scene;
    QJsonObject m_parsed;
};

// The user's pav starts (with more environment entries) on a phone set up already, and the user
// continues from its "Setup complete": done when its tabs are in front.
inline void openPav(pav::testing::Script& script, PavUser& user, std::vector<std::string> const& more = {}) {
    script.step(
        user.phone().name() + "'s pav starts and shows its finished setup",
        [&user, more] {
            user.app().start(more);
            ASSERT_TRUE(user.app().awaitStart()) << user.app().output();
        },
        [&user] {
            if (!user.look()) return false;
            if (user.shows("Setup complete") && user.shows("Continue")) user.act("tap Continue");
            return !user.dialogOpen() && !user.activeTab().isEmpty() && user.look() && !user.dialogOpen();
        });
}

// The user's pav starts, full-screen as the phone shows the application it started, on a phone not
// set up yet, reading the identity account of that phone's PIN (the user's own on her other phone,
// or one of its own) with a new token.
inline void startWithIdentityOf(PavUser& user, std::string const& pin) {
    user.app().start({"ZEL_WMID_OUTCOMES=token-secret:new-token:new-secret;properties:eco-" + pin + "," + pin +
                      "@example.com,Alice,Zel"});
    ASSERT_TRUE(user.app().awaitStart()) << user.app().output();
    user.drive("fullscreen");
}

// The user makes a category of that name through the Contacts tab's New Category: done when its
// name dialog has closed (its contact picker may ask who goes into it).
inline void newCategory(pav::testing::Script& script, PavUser& user, std::string const& name) {
    script
        .step(
            user.phone().name() + " opens New Category on the Contacts tab: it asks for the name",
            [&user] {
                user.drive("tab contacts");
                user.drive("trigger New Category");
            },
            [&user] { return user.look() && user.dialogOpen(); })
        .step(
            "she names it " + name + " and creates it",
            [&user, name] {
                user.drive("type Enter a category title", {{"text", name}});
                user.drive("tap Create");
            },
            [&user] { return user.look() && !user.dialogOpen(); });
}

// The user opens the group from the Groups tab: done when its lobby is in front.
inline void openGroupLobby(pav::testing::Script& script, PavUser& user, QString const& group) {
    script.step(
        user.phone().name() + " opens " + group.toStdString() + " from the Groups tab",
        [&user] { user.drive("tab groups"); },
        [&user, group] {
            if (!user.look()) return false;
            if (user.rowShows(group) || user.shows(group)) user.act("tap " + group.toStdString());
            return user.look() && user.frontIs("groupLobbyPane");
        });
}

// The user, with the group's lobby in front and its album holding one picture, opens the album
// from its Pictures tile and the picture in the viewer: done when the viewer shows that text.
inline void openAlbumPicture(pav::testing::Script& script, PavUser& user, std::string const& what,
                             QString const& shown) {
    script.step(
        what, [&user] { user.drive("tap Pictures (1)"); },
        [&user, shown] {
            if (!user.look()) return false;
            if (user.frontIs("groupPictureAlbums")) user.actOnRowOf("pav::GroupPicture/");
            return user.look() && user.frontIs("pictureCommentPage") && user.shows(shown);
        });
}

// The user, with the group's lobby in front, taps its Chats tile (its text, with the count) and
// then the chat's row: done when the chat is in front.
inline void openGroupChat(pav::testing::Script& script, PavUser& user, QString const& tile, QString const& chat) {
    script.step(
        user.phone().name() + " opens " + chat.toStdString() + " from the lobby's " + tile.toStdString(), [] {},
        [&user, tile, chat] {
            if (!user.look()) return false;
            if (user.frontIs("groupLobbyPane"))
                user.act("tap " + tile.toStdString());
            else if (user.frontIs("groupChatListPane") && user.rowShows(chat))
                user.act("tap " + chat.toStdString());
            return user.look() && user.frontIs("groupConversationPane");
        });
}

// The user, with the group's lobby in front, taps its Lists tile (its text, with the count) and
// then the list's row: done when the list's page is in front and, when given, ready says so.
inline void openGroupList(pav::testing::Script& script, PavUser& user, QString const& tile, QString const& list,
                          std::function<bool()> const& ready = {}) {
    script.step(
        user.phone().name() + " opens the list " + list.toStdString() + " from the lobby's " + tile.toStdString(),
        [] {},
        [&user, tile, list, ready] {
            if (!user.look()) return false;
            if (user.frontIs("groupLobbyPane"))
                user.act("tap " + tile.toStdString());
            else if (user.frontIs("groupListsPage") && user.rowShows(list))
                user.act("tap " + list.toStdString());
            return user.look() && user.frontIs("groupListItemsPage") && (!ready || ready());
        });
}

// The user opens the chat of that name from the Chats tab: done when its composer is in front.
inline void openChat(pav::testing::Script& script, PavUser& user, std::string const& name) {
    script.step(
        user.phone().name() + " opens the chat with " + name + " from the Chats tab",
        [&user] { user.drive("tab chats"); },
        [&user, name] {
            if (!user.look()) return false;
            if (user.activeTab() == "chats" && user.pages() == 1 && user.rowShows(QString::fromStdString(name)))
                user.act("tap " + name);
            return user.look() && user.controlIndex("Write a message") >= 0;
        });
}

// The user goes back page by page: done when the group's lobby is in front.
inline void backToGroupLobby(pav::testing::Script& script, PavUser& user) {
    script.step(
        user.phone().name() + " goes back to the group's lobby", [] {},
        [&user] {
            if (!user.look()) return false;
            if (user.frontIs("groupLobbyPane")) return true;
            user.act("back");
            return false;
        });
}

// The user's Channels tab, with no page over it, lists the channel.
inline bool channelsTabLists(PavUser& user, QString const& name) {
    return user.look() && user.activeTab() == "channel" && user.pages() == 1 && user.rowShows(name);
}

// The user opens Create Channel from the Channels tab and goes on past its introduction.
inline void openCreateChannel(PavUser& user) {
    user.drive("tab channel");
    user.drive("trigger Create Channel");
    user.drive("trigger Continue");
}

// The user creates a channel of that name from the Channels tab, her owner profile (her full name)
// first: done when the tab lists it and made() holds (what the channels service keeps).
inline void createChannel(pav::testing::Script& script, PavUser& user, std::string const& name,
                          std::string const& owner, std::function<bool()> made) {
    script
        .step(
            user.phone().name() + " creates \"" + name + "\" on her Channels tab, past the introduction",
            [&user, name] {
                openCreateChannel(user);
                user.drive("type Channel name *", {{"text", name}});
                user.drive("trigger Done");
            },
            [&user] { return user.look() && user.frontIs("channelOwnerProfileSheet"); })
        .step(
            "her owner profile first: her name, Done",
            [&user, owner] {
                user.drive("type Full name *", {{"text", owner}});
                user.drive("trigger Done");
            },
            [&user, name, made] { return made() && channelsTabLists(user, QString::fromStdString(name)); });
}

// The user opens her own channel of that name from the Channels tab (a tap while it is still being
// created says so: she taps again): done when its summary is in front.
inline void openOwnChannel(pav::testing::Script& script, PavUser& user, QString const& name) {
    script.step(
        "she opens her channel (a tap while it is still being created says so: she taps again)", [] {},
        [&user, name] {
            if (!user.look() || user.toastShowing()) return false;
            if (user.frontIs("channelSummaryPage")) return true;
            user.act("tap " + name.toStdString());
            return false;
        });
}

// The user follows a channel by its PIN (known when the step runs) on Discover Channels: done when
// the Channels tab lists it under that name.
inline void followChannel(pav::testing::Script& script, PavUser& user, std::string const& pin,
                          std::string const& name) {
    script.step(
        user.phone().name() + " types the channel's PIN on Discover Channels and joins",
        [&user, &pin] {
            user.drive("tab channel");
            user.drive("trigger Discover Channels");
            user.drive("type channelUriField", {{"text", pin}});
            user.drive("tap joinChannel");
        },
        [&user, name] { return channelsTabLists(user, QString::fromStdString(name)); });
}

// The greeting of an invitation to pav, as the invitee's Invites tab lists it.
inline QString const st_inviteGreeting = QStringLiteral("I'd like to invite you to chat over Wintermoss Vazozizur.");

// The user's Invite to PAV from the Invites tab: types the recipient, taps the completion titled so
// (or, with enter, enters the typed text, which becomes a recipient titled so) and sends; done when
// the page is gone with "Invitation sent".
inline void inviteToPav(pav::testing::Script& script, PavUser& user, std::string const& typed,
                        QString const& completion, bool enter = false) {
    script
        .step(
            user.phone().name() + " opens Invite to PAV from the Invites tab's action",
            [&user] {
                user.drive("tab invitations");
                user.drive("trigger Invite to PAV");
            },
            [&user] { return user.look() && user.frontIs("ComposeInvite"); })
        .step(
            "the recipients field takes " + typed + ": a completion offers it",
            [&user, typed] {
                user.drive("type tokenEntry", {{"text", typed}});
            },
            [&user, completion] { return user.look() && user.shows(completion); })
        .step(
            enter ? "entered, it is the recipient" : "the completion tapped is the recipient",
            [&user, completion, enter] {
                if (enter)
                    user.drive("submit tokenEntry");
                else
                    user.drive("tap " + completion.toStdString());
            },
            [&user, completion] {
                // The typed text and its completions are gone: what shows it is the recipient.
                return user.look() && user.frontIs("ComposeInvite") && user.shows(completion) &&
                       user.controlIndex("Send") >= 0;
            })
        .step(
            "Send", [&user] { user.drive("trigger Send"); },
            [&user] { return user.look() && !user.frontIs("ComposeInvite") && user.toasted("Invitation sent"); });
}

// The user opens the invitation the Invites tab lists and accepts it: done when accepted() holds
// (what the acceptance did, as told).
inline void acceptInvitation(pav::testing::Script& script, PavUser& user, std::string const& told,
                             std::function<bool()> accepted) {
    script
        .step(
            user.phone().name() + "'s Invites tab lists the invitation", [&user] { user.drive("tab invitations"); },
            [&user] { return user.look() && user.rowShows(st_inviteGreeting); })
        .step(
            "a tap opens it with Accept", [&user] { user.drive("tap " + st_inviteGreeting.toStdString()); },
            [&user] { return user.look() && user.frontIs("receivedRequest") && user.shows("Accept"); })
        .step(
            "Accept: " + told, [&user] { user.drive("trigger Accept"); }, std::move(accepted));
}

// Failure text of a story: each user's last scene and log end.
inline std::string reportOf(std::vector<PavUser*> const& users) {
    std::string out;
    for (PavUser const* user : users) out += user->report();
    return out;
}

}  // namespace pav::test

#endif
