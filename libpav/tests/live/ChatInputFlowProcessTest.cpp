// A chat's input as a user takes it, on two whole phones whose users are contacts, Alice's pav
// driven only through its controls and the answers she gives the system pickers: a picture she
// stages shows in the strip above the text as its picture, with its name, its whole size and a
// remove button she can see; removed (and brought back by the toast's Undo, and removed again), nothing reaches
// Bob. A file her core refuses to send (outside the folders it may send from) shows in her chat
// as failed, with the reason, and no size it never read.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ChatInputFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatInputFlowProcessTest() : PavFlowPhonesTest("2a01", 743) {}

    // A file of that many bytes below Alice's home.
    std::string fileOf(const std::string& folder, const std::string& name, int bytes) {
        const std::string path = phone(0).home() + "/" + folder;
        QDir().mkpath(QString::fromStdString(path));
        pav::testing::writeWhole(path + "/" + name, std::string(std::size_t(bytes), 'n'));
        return path + "/" + name;
    }

    // The two are contacts; Alice's pav shows her chat with Bob.
    void openChat(pav::testing::Script& script) {
        Phone& a = phone(0);
        Phone& b = phone(1);
        test::PavUser& alice = user(0);
        setUp(script);
        script.step(
            "Alice and Bob are contacts",
            [this, &a, &b] {
                ASSERT_TRUE(m_server.addContact(a, b, "Bob", orv::orv_im::ClientVersion::Version10_0));
                ASSERT_TRUE(m_server.addContact(b, a, "Alice", orv::orv_im::ClientVersion::Version10_0));
            },
            [&a, &b] {
                return a.logged(Service::Core, "ContactKeyExchange") && b.logged(Service::Core, "ContactKeyExchange");
            });
        test::openPav(script, alice);
        script.step(
            "Alice opens her chat with Bob from her Contacts tab",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("tap Bob");
            },
            [&alice] { return alice.look() && alice.shows("End Chat"); });
    }
    // Alice picks the file on the Attach sheet's kind ("File", "Picture"): her chat's strip holds it.
    void stage(pav::testing::Script& script, const std::string& path, const QString& name,
               const std::string& kind = "File") {
        test::PavUser& alice = user(0);
        script.step(
            "Alice attaches " + name.toStdString() + " (" + kind + ")",
            [&alice, path, kind] {
                alice.drive("trigger Attach");
                alice.drive("pick file", {{"path", path}});
                alice.drive("tap " + kind);
            },
            [&alice, name] { return alice.look() && !alice.sheetOpen() && alice.shows(name); });
    }
    // Alice writes a text and sends it; done once Bob's core holds it: whatever she sent before it
    // would have reached him by then.
    void sendText(pav::testing::Script& script, const std::string& text) {
        test::PavUser& alice = user(0);
        Phone& b = phone(1);
        script.step(
            "Alice writes \"" + text + "\" and sends it; it reaches Bob",
            [&alice, text] {
                alice.drive("type Write a message", {{"text", text}});
                alice.drive("trigger Send");
            },
            [&b, text] { return b.ui(Service::Core).saw("\"" + text + "\""); });
    }
    // The file transfers a core told its UI of.
    QMap<QString, QJsonObject> transfers(int i) { return test::recordsOf(phone(i).ui(Service::Core), "fileTransfer"); }
};

TEST_F(ChatInputFlowProcessTest, AFileStagedAndRemovedFromTheStripIsNotSent) {
    test::PavUser& alice = user(0);
    // A picture the strip shows as its icon, wider than the strip's room for one.
    const std::string harbour = phone(0).home() + "/tmp/transfer/harbour.jpg";
    QDir().mkpath(QString::fromStdString(phone(0).home() + "/tmp/transfer"));
    pav::testing::writeWhole(harbour,
                             pav::testing::encodePicture(pav::testing::makePicture(480, 360, true), "jpeg", 85));
    const QString size =
        "(" + QString::number(QFileInfo(QString::fromStdString(harbour)).size() / 1024.0, 'f', 2) + " KB)";
    pav::testing::Script script;
    openChat(script);
    stage(script, harbour, "harbour.jpg", "Picture");
    script.step("the strip shows the picture's name, its whole size and a remove button with its picture", [&] {
        const test::DrawnScreen screen(alice, shot("staged"));
        ASSERT_TRUE(screen.drawn());
        EXPECT_EQ(screen.texts("filename"), QStringList({"harbour.jpg"}));
        EXPECT_EQ(screen.texts("filesize"), QStringList({size}));
        EXPECT_TRUE(screen.tappablePicture("fileTransferIcon")) << screen.describe("fileTransferIcon");
        for (const char* control : {"cancelFileTransfer", "emoticonButton", "attachButton"})
            EXPECT_TRUE(screen.tappablePicture(control)) << screen.describe(control);
        EXPECT_EQ(screen.faults(), QStringList());
    });
    script
        .step(
            "she removes it: the strip is gone, the toast offers it back",
            [&alice] { alice.drive("tap cancelFileTransfer"); },
            [&alice] { return alice.look() && alice.toasted("Attachment deleted") && !alice.shows("harbour.jpg"); })
        .step(
            "the toast's Undo brings the same file back", [&alice] { alice.drive("toast 1"); },
            [&alice, size] { return alice.look() && alice.shows("harbour.jpg") && alice.shows(size); })
        .step(
            "she removes it again and lets the toast go: nothing to send",
            [&alice] {
                alice.drive("tap cancelFileTransfer");
                alice.drive("toast 4");
            },
            [&alice] { return alice.look() && !alice.shows("harbour.jpg") && alice.act("trigger Send") != "ok"; });
    sendText(script, "Only words");
    script.step("no file left Alice's phone, none reached Bob's", [&] {
        EXPECT_TRUE(transfers(0).isEmpty()) << alice.sceneText();
        EXPECT_TRUE(transfers(1).isEmpty());
        EXPECT_FALSE(alice.shows("harbour.jpg"));
    });
    EXPECT_EQ(run(script), "");
}

TEST_F(ChatInputFlowProcessTest, AFileTheCoreRefusesShowsFailedWithItsReason) {
    test::PavUser& alice = user(0);
    // Outside every folder her core may send from.
    const std::string diary = fileOf("private", "diary.txt", 5120);
    pav::testing::Script script;
    openChat(script);
    stage(script, diary, "diary.txt");
    script.step(
        "she sends it: her core refuses it, her chat shows it failed and why",
        [&alice] { alice.drive("trigger Send"); },
        [this, &alice] {
            for (const QJsonObject& record : transfers(0))
                if (record["status"].toString() == "Aborted" && alice.look() && alice.rowShows("Access denied."))
                    return true;
            return false;
        });
    script.step("the bubble draws the reason and no size it never read", [&] {
        const QJsonObject refused = transfers(0).first();
        EXPECT_EQ(refused["abortReason"].toString(), "AccessDenied");
        EXPECT_FALSE(alice.rowShows("0 bytes")) << alice.sceneText();
        const test::DrawnScreen screen(alice, shot("refused"));
        ASSERT_TRUE(screen.drawn());
        EXPECT_EQ(screen.texts("statusLabel"), QStringList({"Access denied."}));
        EXPECT_EQ(screen.texts("fileNameLabel"), QStringList({"diary.txt"}));
        EXPECT_TRUE(screen.texts("percentCompleteLabel").isEmpty()) << screen.describe("percentCompleteLabel");
        EXPECT_TRUE(screen.tappablePicture("fileTransferIcon")) << screen.describe("fileTransferIcon");
    });
    sendText(script, "Did it fail?");
    script.step("nothing reached Bob's phone", [&] { EXPECT_TRUE(transfers(1).isEmpty()); });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
