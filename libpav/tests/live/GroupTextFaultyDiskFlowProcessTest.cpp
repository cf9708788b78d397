// A group text typed in pav while the phone's groups store fails (full, or its syncs failing): the
// groups service refuses it, and the group's chat gives it back in its field with a toast saying
// why, clear of the field; sent again once the disk is back, it reaches the other member once, and
// both stores hold it once.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/TempDir.h"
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

class GroupTextFaultyDiskFlowProcessTest : public test::PavFlowPhonesTest, public ::testing::WithParamInterface<Fault> {
protected:
    GroupTextFaultyDiskFlowProcessTest() : PavFlowPhonesTest("1e71", 743) { m_disk.attach(phone(0)); }

    // The times B's groups service told its UI of the text as incoming.
    std::size_t atB(const std::string& text) {
        return groupsUi(phone(1)).count(
            {R"("listAdd":{"type":"groupMessage")", R"("message":")" + text + "\"", R"("incoming":true)"});
    }

    FaultyDisk m_disk;
    pav::testing::TempDir m_shots;
};

TEST_P(GroupTextFaultyDiskFlowProcessTest, ARefusedGroupTextComesBackWithAToastAndGoesOnceAfterTheClear) {
    const Fault fault = GetParam();
    const std::string typed = "Written while the disk fails";
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUpTeam(script, st_group);
    script.waitFor("B has the general discussion",
                   [&] { return b.logged(Service::Groups, "<CreateTable> groupId=1 table=IM:"); });
    test::openPav(script, alice);
    test::openGroupLobby(script, alice, "Team");
    test::openGroupChat(script, alice, "Chats (1)", "General Discussion");
    script
        .step(
            "the disk fails; she types a text and sends it",
            [&] {
                m_disk.fail(fault.error, fault.calls, a.groupsDatabase());
                alice.drive("type input", {{"text", typed}});
                alice.drive("trigger Send");
            },
            [&] {
                return alice.look() && alice.toasted(QString::fromUtf8(fault.told)) && alice.toastShowing() &&
                       alice.shows(QString::fromStdString(typed));
            })
        .step("what she sees: the toast leaves the field that holds her text in sight",
              [&] {
                  const test::DrawnScreen screen(
                      alice, QString::fromStdString(m_shots.file(std::string(fault.name) + ".png")));
                  ASSERT_TRUE(screen.drawn());
                  const QRect field = screen.control("input");
                  ASSERT_FALSE(field.isEmpty()) << screen.describe("input");
                  ASSERT_FALSE(screen.toasts().isEmpty());
                  for (const QRect& toast : screen.toasts())
                      EXPECT_FALSE(toast.intersects(field)) << screen.describe("input");
                  EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_EQ(0u, atB(typed));
              })
        .step(
            "the disk is back; she sends the text again",
            [&] {
                m_disk.clear();
                alice.drive("trigger Send");
            },
            [&] { return atB(typed) == 1; })
        .step("B was told of it once", [&] { EXPECT_EQ(1u, atB(typed)); });
    EXPECT_EQ(run(script, 300000), "");
    stopPhones(m_phones);
    EXPECT_EQ(typed + "\n", storedGroupTexts(a, a, typed));
    EXPECT_EQ(typed + "\n", storedGroupTexts(b, a, typed));
    for (Phone* each : m_phones)
        EXPECT_EQ("ok\n", Phone::query(each->groupsDatabase(), "pragma integrity_check")) << each->name();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GroupTextFaultyDiskFlowProcessTest,
    ::testing::Values(Fault{"Full", "ENOSPC", "write",
                            "Not sent: the phone's storage is full. Your message is back in the box; send it again "
                            "once there is room."},
                      Fault{"SyncFails", "EIO", "sync",
                            "Not sent: the phone's storage failed. Your message is back in the box; send it again."}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pav
