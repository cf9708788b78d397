// A Ping on a failing disk as a user takes it, on two whole phones whose users are contacts,
// Alice's pav driven only through its controls: she has half a text in the chat's field when her
// phone's store fails (full, or failing) and she pings Bob. The core refuses the Ping, and the
// toast says the Ping was not sent, drawn clear of the field, which still holds her half text: no
// text was given back, and none is said to be. Once the disk is back her Ping reaches Bob, once.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

struct Fault {
    const char* name;
    const char* error;
    const char* calls;
    // What the toast says.
    const char* told;
};

class ChatPingFaultyDiskFlowProcessTest : public test::PavFlowPhonesTest, public ::testing::WithParamInterface<Fault> {
protected:
    ChatPingFaultyDiskFlowProcessTest() : PavFlowPhonesTest("b7e5", 2257) { m_disk.attach(phone(0)); }

    // What Bob's core was told arrived from Alice.
    std::size_t atBob() {
        return phone(1).ui(Service::Core).count({R"("listAdd":{"type":"message")", R"("incoming":true)"});
    }

    FaultyDisk m_disk;
};

TEST_P(ChatPingFaultyDiskFlowProcessTest, ARefusedPingSaysSoAndLeavesTheFieldAsItWas) {
    const Fault fault = GetParam();
    const std::string half = "Half a thought";
    Phone& a = phone(0);
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceInChatWithBob(script, "Hi from Bob");
    script
        .step(
            "its overflow menu offers Ping", [] {}, [&alice] { return alice.controlIndex("Ping") >= 0; })
        .step(
            "she types half a text; the disk fails; she pings Bob",
            [&, half] {
                alice.drive("type input", {{"text", half}});
                m_disk.fail(fault.error, fault.calls, a.coreDatabase());
                alice.drive("trigger Ping");
            },
            [&alice, fault] { return alice.look() && alice.toasted(QString::fromUtf8(fault.told)); })
        .step("what she sees: the Ping's toast, clear of the field that still holds her half text",
              [&, half] {
                  EXPECT_TRUE(alice.shows(QString::fromStdString(half))) << alice.sceneText();
                  EXPECT_FALSE(alice.toasted("back in the box")) << alice.sceneText();
                  const test::DrawnScreen screen(alice, shot((std::string("ping-") + fault.name).c_str()));
                  ASSERT_TRUE(screen.drawn());
                  const QRect field = screen.control("input");
                  ASSERT_FALSE(field.isEmpty()) << screen.describe("input");
                  for (const QRect& toast : screen.toasts())
                      EXPECT_FALSE(toast.intersects(field)) << screen.describe("input");
                  EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_EQ(0u, atBob());
              })
        .step(
            "the disk is back; she pings again: Bob's core hears it",
            [&] {
                m_disk.clear();
                alice.drive("trigger Ping");
            },
            [&] { return atBob() == 1; })
        .step("once, and her half text is still in the field", [&, half] {
            EXPECT_EQ(1u, atBob());
            EXPECT_TRUE(alice.look() && alice.shows(QString::fromStdString(half))) << alice.sceneText();
        });
    EXPECT_EQ(run(script, 300000), "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ChatPingFaultyDiskFlowProcessTest,
    ::testing::Values(Fault{"Full", "ENOSPC", "write", "Ping not sent: the phone's storage is full."},
                      Fault{"SyncFails", "EIO", "sync", "Ping not sent: the phone's storage failed."}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pav
