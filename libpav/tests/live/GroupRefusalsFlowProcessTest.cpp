// What Alice does in her group while her groups store is full or its syncs fail, through pav's
// controls: the groups service refuses it, and pav says so in one toast and undoes what the page
// showed; what pav asks by itself meanwhile (the marks of what she saw) is not told. Clear Chat shows the chat's texts
// again (they are still stored); Create Group keeps its sheet with Save to press again. Once the disk is back, the same
// press does it.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

struct Fault {
    const char* name;
    const char* error;
    const char* calls;
    // What the toast says.
    const char* told;
};

class GroupRefusalsFlowProcessTest : public test::PavFlowPhonesTest, public ::testing::WithParamInterface<Fault> {
protected:
    GroupRefusalsFlowProcessTest() : PavFlowPhonesTest("1e75", 757) { m_disk.attach(phone(0)); }

    void failDisk() {
        const Fault fault = GetParam();
        m_disk.fail(fault.error, fault.calls, phone(0).groupsDatabase());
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
        .step(
            "Clear Chat hides the chat's texts, with Undo", [&] { alice.drive("trigger Clear Chat"); },
            [&] { return alice.look() && alice.toasted("Chat cleared") && !alice.rowShows(shown); })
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
            [&] { return alice.look() && alice.toasted("Chat cleared") && !alice.rowShows(shown); })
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

INSTANTIATE_TEST_SUITE_P(
    Faults, GroupRefusalsFlowProcessTest,
    ::testing::Values(Fault{"Full", "ENOSPC", "write",
                            "Not done: the phone's storage is full. Try again once there is room."},
                      Fault{"SyncFails", "EIO", "sync", "Not done: the phone's storage failed. Try again."}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pav
