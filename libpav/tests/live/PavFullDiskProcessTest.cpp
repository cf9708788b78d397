// The UI application as a process on a phone whose disk fills while the user writes: a text
// submitted then is not sent, the page says so in a toast clear of the field it gives the text back
// in, and submitted again once there is room it goes, once. End Chat then says the chat ended only
// once the core removed it: on a full disk it tells why nothing was done, and the chat keeps its
// texts. While the store fails, pav's own requests are not told, and what the user does is told once.
#include "DrawnScreen.h"
#include "GroupPhonesTest.h"
#include "PavApp.h"
#include "testing/LoopRunner.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"
#include "testing/phone/UiApp.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace pav {
namespace {

using pav::testing::phone::Service;
using pav::testing::phone::UiApp;

const QString st_notSent =
    "Not sent: the phone's storage is full. Your message is back in the box; send it again once there is room.";

// Whole phones (the UI wants both services' pipes up), A's under the faulty disk.
class PavFullDiskProcessTest : public test::GroupPhonesTest {
protected:
    PavFullDiskProcessTest() : GroupPhonesTest("0a0b0d71", "0b0b0d72", 561) { m_disk.attach(a); }

    // A's scene: the top page's texts of the active pane, the recent toasts and the open dialogs.
    struct Scene {
        QStringList top;
        QStringList toasts;
        // Those shown now.
        QStringList toastsShown;
        QStringList dialogTexts;
        bool shows(const QString& text) const { return top.contains(text); }
    };
    Scene scene() {
        Scene out;
        UiApp::Answer answer;
        if (!m_app.command("cmd::dump", &answer) || answer.result != "ok") return out;
        m_scene = answer.scene;
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(answer.scene)).object();
        for (const QJsonValue& toast : json["toasts"].toArray()) out.toasts << toast.toString();
        for (const QJsonValue& toast : json["toastsShown"].toArray()) out.toastsShown << toast.toString();
        for (const QJsonValue& dialog : json["dialogs"].toArray())
            for (const QJsonValue& text : dialog.toObject()["texts"].toArray()) out.dialogTexts << text.toString();
        QString active;
        for (const QJsonValue& tab : json["tabs"].toArray())
            if (tab.toObject()["active"].toBool()) active = tab.toObject()["title"].toString();
        for (const QJsonValue& pane : json["panes"].toArray()) {
            if (pane.toObject()["tab"].toString() != active) continue;
            for (const QJsonValue& page : pane.toObject()["pages"].toArray()) {
                out.top.clear();
                for (const QJsonValue& text : page.toObject()["texts"].toArray()) out.top << text.toString();
            }
        }
        return out;
    }
    bool drive(const std::string& command) {
        UiApp::Answer answer;
        return m_app.command("cmd::" + command, &answer) && answer.result == "ok";
    }
    // Texts of the chat that B's core was told of, by their words.
    std::size_t atB(const std::string& text) {
        return b.ui(Service::Core).count({R"({"listAdd":{"type":"message")", R"("message":")" + text + "\""});
    }

    // B writes to A; A's pav starts and finishes its set-up.
    void startPav(pav::testing::Script& script) {
        testing::phone::wholePhonesWithIdentity(script, m_server, m_phones);
        script
            .step(
                "B writes to A", [&] { ASSERT_TRUE(testing::phone::writeToFirstPhone(b, "hi A")); },
                [&] { return a.ui(Service::Core).saw("\"message\":\"hi A\""); })
            .step(
                "A's pav starts",
                [&] {
                    m_app.start();
                    ASSERT_TRUE(m_app.awaitStart()) << m_app.output();
                },
                [&] { return scene().dialogTexts.contains("Setup complete"); })
            .step(
                "Continue closes the finished set-up", [&] { ASSERT_TRUE(drive("tap Continue")); },
                [&] { return scene().dialogTexts.isEmpty(); });
    }
    // The same, and A opens B's chat.
    void openChat(pav::testing::Script& script) {
        startPav(script);
        script
            .step(
                "the chats tab lists B's chat", [&] { ASSERT_TRUE(drive("tab chats")); },
                [&] { return scene().shows("hi A"); })
            .step(
                "a tap opens the chat", [&] { ASSERT_TRUE(drive("tap hi A")); },
                [&] { return scene().shows("End Chat"); });
    }
    // A's texts, in and out, as her store holds them once her core stopped.
    std::string storedTexts() {
        return testing::phone::Phone::query(a.coreDatabase(), "select count(*) from TextMessages where Type = 0");
    }
    void expectCleanExit() {
        EXPECT_EQ(m_app.output().find("ERROR: AddressSanitizer"), std::string::npos) << m_app.output();
        EXPECT_EQ(m_app.output().find("runtime error"), std::string::npos) << m_app.output();
    }

    pav::testing::phone::FaultyDisk m_disk;
    pav::test::PavApp m_app{a};
    QTemporaryDir m_shots;
    std::string m_scene;
};

TEST_F(PavFullDiskProcessTest, ATextTypedOnAFullDiskIsShownNotSentAndGoesOnceThereIsRoom) {
    const std::string typed = "Written on a full disk";
    pav::testing::Script script;
    openChat(script);
    script
        .step(
            "the disk fills; A types and submits a text",
            [&] {
                m_disk.fill(a.coreDatabase());
                ASSERT_TRUE(drive("type\ntext::" + typed));
                ASSERT_TRUE(drive("submit"));
            },
            [&] {
                const Scene now = scene();
                return now.toastsShown.contains(st_notSent) && now.shows(QString::fromStdString(typed));
            })
        .step("what A sees: the toast leaves the field that holds her text in sight",
              [&] {
                  const QString shot = m_shots.filePath("notSent.png");
                  ASSERT_TRUE(drive("screenshot " + shot.toStdString()));
                  const test::DrawnScreen screen(shot);
                  ASSERT_TRUE(screen.drawn());
                  const QRect field = screen.control("input");
                  ASSERT_FALSE(field.isEmpty()) << screen.describe("input");
                  ASSERT_FALSE(screen.toasts().isEmpty()) << m_scene;
                  for (const QRect& toast : screen.toasts())
                      EXPECT_FALSE(toast.intersects(field)) << screen.describe("input");
                  EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_EQ(0u, atB(typed));
              })
        .step(
            "the disk has room again; A submits the text again",
            [&] {
                m_disk.clear();
                ASSERT_TRUE(drive("submit"));
            },
            [&] { return atB(typed) == 1; })
        .step("SIGTERM ends pav", [&] { EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output(); });
    const std::string stuck = script.run(m_loop, 150000);
    EXPECT_EQ(stuck, "") << m_scene << "\n" << testing::phone::logTails(m_phones);
    EXPECT_EQ(1u, atB(typed));
    expectCleanExit();
    testing::phone::stopPhones(m_phones);
    EXPECT_EQ(
        "Written on a full disk\n",
        testing::phone::Phone::query(
            a.coreDatabase(), "select Content from TextMessages where IsInbound = 0 and Type = 0 order by Ordinal"));
}

TEST_F(PavFullDiskProcessTest, EndChatOnAFullDiskSaysWhyNothingWasDoneAndKeepsTheChat) {
    const QString ended = "Chat ended. All messages deleted.";
    const QString full = "Not done: the phone's storage is full. Try again once there is room.";
    pav::testing::Script script;
    openChat(script);
    script
        .step(
            "the disk fills; A ends the chat",
            [&] {
                m_disk.fill(a.coreDatabase());
                ASSERT_TRUE(drive("trigger End Chat"));
            },
            [&] { return scene().dialogTexts.contains("End chat?"); })
        .step(
            "End Chat in the question: pav says why nothing was done", [&] { ASSERT_TRUE(drive("tap End Chat")); },
            [&] { return scene().toasts.contains(full); })
        .step(
            "it never said the chat ended: the chat stays open with B's text; her core still lists it",
            [&] {
                const Scene now = scene();
                EXPECT_FALSE(now.toasts.contains(ended));
                EXPECT_TRUE(now.shows("hi A") && now.shows("End Chat"));
                const std::string chat =
                    a.ui(Service::Core).capture(R"re("listAdd":\{"type":"message","id":"([^"]+)")re");
                a.ui(Service::Core).clearReplies();
                ASSERT_TRUE(
                    a.ui(Service::Core)
                        .request(testing::phone::request("requestListAll", {{"type", "message"}, {"id", chat}})));
            },
            [&] {
                return a.ui(Service::Core).replied({R"("listChunk":{"type":"message")", R"("last":true)"});
            })
        .step("",
              [&] {
                  EXPECT_TRUE(a.ui(Service::Core).replied({R"("listChunk":{"type":"message")", "hi A"}));
              })
        .step(
            "the disk has room again; End Chat ends it",
            [&] {
                m_disk.clear();
                ASSERT_TRUE(drive("trigger End Chat"));
                ASSERT_TRUE(drive("tap End Chat"));
            },
            [&] {
                const Scene now = scene();
                return now.toasts.contains(ended) && !now.shows("hi A");
            })
        .step("SIGTERM ends pav", [&] { EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output(); });
    const std::string stuck = script.run(m_loop, 150000);
    EXPECT_EQ(stuck, "") << m_scene << "\n" << testing::phone::logTails(m_phones);
    expectCleanExit();
    testing::phone::stopPhones(m_phones);
    EXPECT_EQ("0\n", storedTexts());
}

// While A's store fails, pav starts again and she goes to her chats and opens B's chat with his
// unread text: pav's own requests fail (the invitation it keeps ready for an NFC tap, the marks of
// what she has seen) and she is told nothing; what she does herself (End Chat) is told once.
TEST_F(PavFullDiskProcessTest, WhileTheStoreFailsPavsOwnRequestsAreNotToldAndWhatSheDoesIsToldOnce) {
    const QString failed = "Not done: the phone's storage failed. Try again.";
    const auto notDone = [](const QStringList& toasts) {
        int count = 0;
        for (const QString& toast : toasts) count += toast.startsWith(QLatin1String("Not done"));
        return count;
    };
    const auto ownFailed = [this](const char* request) {
        return m_app.log().find(std::string("pav's own request ") + request + " failed: StorageError") !=
               std::string::npos;
    };
    pav::testing::Script script;
    startPav(script);
    script
        .step(
            "B writes again", [&] { ASSERT_TRUE(testing::phone::writeToFirstPhone(b, "again")); },
            [&] { return a.ui(Service::Core).saw("\"message\":\"again\""); })
        .step(
            "A's store fails, and her pav starts again",
            [&] {
                EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output();
                m_disk.fail("EIO", "write", a.coreDatabase());
                m_app.start();
                ASSERT_TRUE(m_app.awaitStart()) << m_app.output();
            },
            [&] { return drive("tab chats") && scene().shows("again"); })
        .step(
            "a tap opens B's chat", [&] { ASSERT_TRUE(drive("tap again")); }, [&] { return scene().shows("End Chat"); })
        .step(
            "pav's own requests fail: the invitation it keeps ready, the chat's read mark", [] {},
            [&] { return ownFailed("nfcInviteCreate") && ownFailed("messageStatus"); })
        .step("she is told nothing of them",
              [&] {
                  const Scene now = scene();
                  EXPECT_EQ(0, notDone(now.toasts)) << now.toasts.join(QLatin1Char('\n')).toStdString();
              })
        .step(
            "she ends the chat", [&] { ASSERT_TRUE(drive("trigger End Chat")); },
            [&] { return scene().dialogTexts.contains("End chat?"); })
        .step(
            "End Chat in the question: pav says once that it was not done", [&] { ASSERT_TRUE(drive("tap End Chat")); },
            [&] { return scene().toasts.contains(failed); })
        .step("once, and the chat stays", [&] {
            const Scene now = scene();
            EXPECT_EQ(1, notDone(now.toasts)) << now.toasts.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(now.shows("again"));
        });
    script.step("SIGTERM ends pav", [&] { EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output(); });
    const std::string stuck = script.run(m_loop, 150000);
    EXPECT_EQ(stuck, "") << m_scene << "\n" << m_app.log() << "\n" << testing::phone::logTails(m_phones);
    expectCleanExit();
    testing::phone::stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
