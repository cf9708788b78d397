// What Alice does in her group while her disk is full or failing, through pav's controls: the
// groups service refuses it, pav says so in one toast and undoes what the page showed, and what pav
// asks by itself meanwhile (the marks of what she saw) is not told. Clear Chat shows the chat's
// texts again (they are still stored); Create Group keeps its sheet with Save to press again; a
// picture's Upload keeps its sheet with the picture, her caption and Upload. Once the disk is back,
// the same press does it.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

struct Fault {
    const char* name;
    const char* error;
    const char* calls;
    // Where: the phone's whole home, or its groups store alone.
    bool home;
    // What the toast says.
    const char* told;
};

// A failed test names its fault.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const char* const st_full = "Not done: the phone's storage is full. Try again once there is room.";
const char* const st_failed = "Not done: the phone's storage failed. Try again.";

class GroupRefusalsFlowProcessTest : public test::PavFlowPhonesTest, public ::testing::WithParamInterface<Fault> {
protected:
    GroupRefusalsFlowProcessTest() : PavFlowPhonesTest("1e75", 757) { m_disk.attach(phone(0)); }

    void failDisk() {
        const Fault fault = GetParam();
        m_disk.fail(fault.error, fault.calls, fault.home ? phone(0).home() : phone(0).groupsDatabase());
    }
    // The toasts that were shown saying it.
    static int toldTimes(test::PavUser& user, const QString& text) {
        int times = 0;
        for (const QJsonValue& toast : user.scene()["toasts"].toArray()) times += toast.toString() == text;
        return times;
    }
    // The toasts that said something was not done.
    static int notDoneTimes(test::PavUser& user) {
        int times = 0;
        for (const QJsonValue& toast : user.scene()["toasts"].toArray())
            times += toast.toString().startsWith(QLatin1String("Not done"));
        return times;
    }
    QString shotOf(const char* what) { return shot((std::string(what) + GetParam().name).c_str()); }

    FaultyDisk m_disk;
};

TEST_P(GroupRefusalsFlowProcessTest, ARefusedClearChatShowsTheTextsAgainAndSaysWhy) {
    const QString told = QString::fromUtf8(GetParam().told);
    const std::string written = "Kept through a refused clear";
    const QString shown = QString::fromStdString(written);
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    const auto cleared = [&] { return alice.toasted("Chat cleared") && !alice.rowShows(shown); };
    pav::testing::Script script;
    setUpTeam(script, st_group);
    sendChatMessage(script, b, a, written);
    test::openPav(script, alice);
    script.step("her disk fails before she opens the group", [&] { failDisk(); });
    test::openGroupLobby(script, alice, "Team");
    test::openGroupChat(script, alice, "Chats (1)", "General Discussion");
    script
        .step(
            "Bob's text shows; the groups service refuses what pav marks seen by itself", [] {},
            [&] {
                return alice.look() && alice.rowShows(shown) &&
                       alice.app().log().find("pav's own request groupClearSplat") != std::string::npos;
            })
        // The tap's answer is the screen right after it: a look that comes once the toast went and the
        // clear was refused sees the texts again.
        .step(
            "Clear Chat hides the chat's texts, with Undo", [&] { alice.drive("trigger Clear Chat"); },
            [&] { return cleared() || (alice.look() && cleared()); })
        .step(
            "once the toast goes the clear is refused: pav says why, and the text shows again", [] {},
            [&] { return alice.look() && toldTimes(alice, told) == 1 && alice.rowShows(shown); })
        .step("what she sees: the text and the toast, drawn whole; nothing else was told",
              [&] {
                  EXPECT_EQ(notDoneTimes(alice), 1) << alice.sceneText();
                  const test::DrawnScreen screen(alice, shotOf("clearRefused"));
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_TRUE(alice.frontIs("groupConversationPane")) << alice.sceneText();
              })
        .step(
            "the disk is back: Clear Chat clears it",
            [&] {
                m_disk.clear();
                alice.drive("trigger Clear Chat");
            },
            [&] { return alice.look() && cleared(); })
        .step(
            "her groups service clears the chat once the toast goes", [] {},
            [&] { return a.logged(Service::Groups, "RequestManager </groupConversationClear>\n"); })
        .step("she was told of the refusal once, and the text stays hidden", [&] {
            EXPECT_TRUE(alice.look());
            EXPECT_EQ(notDoneTimes(alice), 1) << alice.sceneText();
            EXPECT_FALSE(alice.rowShows(shown)) << alice.sceneText();
        });
    EXPECT_EQ(run(script, 300000), "");
    stopPhones(m_phones);
    EXPECT_EQ("", storedGroupTexts(a, b, written));
}

TEST_P(GroupRefusalsFlowProcessTest, ARefusedCreateGroupSaysWhyAndSaveWorksOnceTheDiskIsBack) {
    const QString told = QString::fromUtf8(GetParam().told);
    Phone& a = phone(0);
    test::PavUser& alice = user(0);
    const auto created = [&a] {
        return groupsUi(a).replied({R"("listAdd":{"type":"group")", R"("name":"Climbers")"}) ||
               groupsUi(a).replied({R"("listChange":{"type":"group")", R"("name":"Climbers")"});
    };
    pav::testing::Script script;
    setUpTeam(script, st_group);
    test::openPav(script, alice);
    script
        .step(
            "she opens Create Group on her Groups tab and names the group",
            [&] {
                alice.drive("tab groups");
                alice.drive("trigger Create Group");
                alice.drive("type Group Name", {{"text", "Climbers"}});
            },
            [&] { return alice.look() && alice.shows("New Group") && alice.controlIndex("Save") >= 0; })
        .step(
            "the disk fails; Save: pav says why, and the sheet stays with Save to press again",
            [&] {
                failDisk();
                alice.drive("trigger Save");
            },
            [&] { return alice.look() && toldTimes(alice, told) == 1 && alice.controlIndex("Save") >= 0; })
        .step("what she sees: the sheet as she left it, Save lit, drawn whole",
              [&] {
                  EXPECT_TRUE(alice.shows("New Group")) << alice.sceneText();
                  const test::DrawnScreen screen(alice, shotOf("createGroupRefused"));
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_FALSE(created());
              })
        .step(
            "the disk is back: Save makes the group and opens its lobby",
            [&] {
                m_disk.clear();
                alice.drive("trigger Save");
            },
            [&] { return created() && alice.look() && alice.frontIs("groupLobbyPane") && !alice.sheetOpen(); })
        .step("she was told of the refusal once", [&] { EXPECT_EQ(toldTimes(alice, told), 1); });
    EXPECT_EQ(run(script, 300000), "");
}

std::string faultName(const ::testing::TestParamInfo<Fault>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Faults, GroupRefusalsFlowProcessTest,
                         ::testing::Values(Fault{"Full", "ENOSPC", "write", false, st_full},
                                           Fault{"SyncFails", "EIO", "sync", false, st_failed}),
                         faultName);

// The upload's faults: where the groups service writes the picture's files (the whole disk), or only
// its store.
class GroupPictureUploadRefusalsFlowProcessTest : public GroupRefusalsFlowProcessTest {
protected:
    // The toasts shown since the count was taken, one a line.
    static std::string toastsSince(test::PavUser& user, int before) {
        std::string shown;
        const QJsonArray toasts = user.scene()["toasts"].toArray();
        for (int i = before; i < toasts.size(); ++i) shown += toasts[i].toString().toStdString() + "\n";
        return shown;
    }
};

TEST_P(GroupPictureUploadRefusalsFlowProcessTest, OneToastSaysWhyAndOnceTheDiskIsBackUploadSendsIt) {
    const Fault fault = GetParam();
    const QString told = QString::fromUtf8(fault.told);
    const QString caption = "The harbour at noon";
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    const std::string photo = inSharedFolder(
        0, "harbour.jpg", pav::testing::encodePicture(pav::testing::makePicture(800, 600, true), "jpeg", 85));
    const QString shotPath = shot((std::string("groupPictureUpload") + fault.name).c_str());
    int before = 0;
    pav::testing::Script script;
    setUpTeam(script, st_group);
    test::openPav(script, alice);
    test::openGroupLobby(script, alice, "Team");
    script
        .step(
            "Add Picture with the picture she picks; she writes its caption once it is ready",
            [&] {
                alice.drive("pick file", {{"path", photo}});
                alice.drive("trigger Add Picture");
                alice.drive("type Enter a caption", {{"text", caption.toStdString()}});
            },
            [&] {
                return alice.look() && alice.frontIs("groupPictureShareInfoSheet") && alice.controlIndex("Upload") >= 0;
            })
        .step(
            "her disk fails: Upload, and a toast says why",
            [&] {
                before = alice.scene()["toasts"].toArray().size();
                failDisk();
                alice.drive("trigger Upload");
            },
            [&] { return alice.look() && alice.toasted(told) && alice.controlIndex("Upload") >= 0; })
        .step("one toast; the sheet drawn whole with the picture, her caption and Upload",
              [&] {
                  EXPECT_EQ(toastsSince(alice, before), told.toStdString() + "\n") << alice.sceneText();
                  EXPECT_TRUE(alice.frontIs("groupPictureShareInfoSheet")) << alice.sceneText();
                  EXPECT_TRUE(alice.shows(caption)) << alice.sceneText();
                  const test::DrawnScreen screen(alice, shotPath);
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
                  // The picture made ready is still there to be shown and sent.
                  EXPECT_EQ(screen.pictures("imageViewPictureToShare").size(), 1)
                      << screen.describe("imageViewPictureToShare");
              })
        .step(
            "the disk is back: Upload sends it and the sheet closes",
            [&] {
                m_disk.clear();
                alice.drive("trigger Upload");
            },
            [&] { return alice.look() && !alice.sheetOpen() && alice.toasted("Picture added"); })
        .step(
            "Bob's groups service lists the picture with its caption, once", [] {},
            [&] { return everyoneListed({&b}, "groupPicture", "caption", caption.toStdString()); })
        .step("she heard of the refusal once", [&] {
            EXPECT_TRUE(alice.look());
            EXPECT_EQ(toastsSince(alice, before), told.toStdString() + "\nPicture added\n") << alice.sceneText();
        });
    EXPECT_EQ(run(script, 300000), "");
    stopPhones(m_phones);
    EXPECT_EQ("1\n", Phone::query(b.groupsDatabase(),
                                  "select count(*) from TUQRecords join TUQTableIndex using (GroupId, TableId) "
                                  "where Name = 'PHOTOS:C' and cast(Value as text) like '%The harbour at noon%'"));
}

INSTANTIATE_TEST_SUITE_P(Faults, GroupPictureUploadRefusalsFlowProcessTest,
                         ::testing::Values(Fault{"Full", "ENOSPC", "write", true, st_full},
                                           Fault{"Failing", "EIO", "write", true, st_failed},
                                           Fault{"StoreFull", "ENOSPC", "write", false, st_full},
                                           Fault{"StoreSyncFails", "EIO", "sync", false, st_failed}),
                         faultName);

}  // namespace
}  // namespace pav
