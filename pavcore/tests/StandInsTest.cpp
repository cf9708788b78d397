// The dialog, navigator and notification services that zeld plays, reached by the core's clients.
#include "pavcore/device/DialogClient.h"
#include "pavcore/device/NavigatorBackground.h"
#include "pavcore/device/Notifier.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace {

using pav::testing::Script;

struct Answered {
    int index = -2;
    bool done = false;
};

// A dialog shown through the daemon's own dialog service; its answer.
int dialogAnswer(orv::io::AsyncLoop& loop) {
    pav::device::DialogClient dialogs(loop, "/pps/services/dialog/system-control");
    dialogs.connect();
    Answered answered;
    Script script;
    script.waitFor("connected", [&] { return dialogs.connected(); })
        .step(
            "show",
            [&] {
                EXPECT_TRUE(dialogs.showAlertDialog(
                    "T", {"m"}, {"OK", "Cancel"},
                    [&](std::uint64_t, int index, std::vector<unsigned> const&) {
                        answered.index = index;
                        answered.done = true;
                    },
                    1, false));
            },
            [&] { return answered.done; });
    EXPECT_EQ("", script.run(loop));
    return answered.index;
}

TEST(StandInsTest, DialogsEndAsCancelUnlessToldOtherwise) {
    orv::io::AsyncLoop loop;
    {
        pav::testing::ZeldProcess zeld;
        EXPECT_EQ(-1, dialogAnswer(loop));
    }
    ::setenv("ZEL_DIALOG_ANSWER", "1", 1);
    pav::testing::ZeldProcess zeld;
    ::unsetenv("ZEL_DIALOG_ANSWER");
    EXPECT_EQ(1, dialogAnswer(loop));
}

// A progress dialog is watched, not pressed: it stays open while an alert shown after it is
// answered, until its owner cancels it (an application's registration waits for the server).
TEST(StandInsTest, AProgressDialogStaysOpenWhileTheUserWaits) {
    pav::testing::ZeldProcess zeld;
    orv::io::AsyncLoop loop;
    pav::device::DialogClient dialogs(loop, "/pps/services/dialog/system-control");
    dialogs.connect();
    Answered progress;
    Answered alert;
    boost::optional<std::uint64_t> progressId;
    auto const answer = [](Answered& answered) {
        return [&answered](std::uint64_t, int index, std::vector<unsigned> const&) {
            answered.index = index;
            answered.done = true;
        };
    };
    Script script;
    script.waitFor("connected", [&] { return dialogs.connected(); })
        .step(
            "a progress dialog, then an alert",
            [&] {
                progressId = dialogs.showProgressDialog("T", {"m"}, -1, "", "", {"Cancel"}, answer(progress), 1);
                ASSERT_TRUE(progressId);
                ASSERT_TRUE(dialogs.showAlertDialog("T", {"m"}, {"OK"}, answer(alert), 1, false));
            },
            [&] { return alert.done; })
        .pause(300)
        .step("the progress dialog is still open", [&] {
            EXPECT_FALSE(progress.done);
            EXPECT_TRUE(dialogs.cancel(*progressId));
        });
    ASSERT_EQ("", script.run(loop));
    EXPECT_EQ(-1, alert.index);
}

TEST(StandInsTest, NavigatorAndNotificationsTakeRequests) {
    pav::testing::ZeldProcess zeld;
    orv::io::AsyncLoop loop;
    pav::device::NavigatorBackground navigator(loop, "/pps/system/navigator/background");
    pav::device::Notifier notifier(loop, "sys.pav");
    navigator.connect();
    notifier.connect();
    boost::optional<bool> launched;
    Script script;
    script.waitFor("connected", [&] { return navigator.connected(); })
        .step(
            "requests",
            [&] {
                EXPECT_TRUE(navigator.launchApp("sys.app"));
                EXPECT_TRUE(navigator.launchBazaarly("42", [&](bool ok) { launched = ok; }));
                notifier.removeInvitationNotification(3);
            },
            [&] { return launched.has_value(); });
    ASSERT_EQ("", script.run(loop));
    EXPECT_TRUE(*launched);
}

}  // namespace
