// The setup decision as one table: each row of inputs gives its screen, error key, option change,
// metrics report and credentials; rows are in the order in which the decision tests them, so each
// row also shows that the earlier tests let it through.
#include "iface/tests/support.h"
#include "pav/SetupStateType.h"
#include "pavui/setup/SetupProcedure.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using P = SetupProcedure;
using pav::SetupStateType;

// Canned inputs: a verified, connected phone in the middle of nothing unless a row says otherwise.
struct Canned : SetupProcedure::Inputs {
    bool pipes = true, pending = false, option = false, network = true, wmidFailed = false, authFailed = false,
         credentials = false, groups = false, loading = true;
    int state = SetupStateType::NotRequested, wmid = P::Verified;
    QString error, pin = "2100000a", waitsFor;
    QStringList pins;

    bool pipesUp() override { return pipes; }
    QString coreWaitsFor() override { return waitsFor; }
    bool globalsPending() override { return pending; }
    bool setupComplete() override { return option; }
    int setupState() override { return state; }
    int identity() override { return wmid; }
    bool networkConnected() override { return network; }
    QString setupError() override { return error; }
    bool wmidConnectionFailed() override { return wmidFailed; }
    bool wmidAuthenticationFailed() override { return authFailed; }
    bool credentialsKnown() override { return credentials; }
    QString localPin() override { return pin; }
    QStringList profilePins() override { return pins; }
    bool groupsReady() override { return groups; }
    bool contactsLoading() override { return loading; }
};

struct Row {
    const char* name;
    std::function<void(Canned&)> given;
    P::Screen screen;
    const char* key;
    int setOption;
    bool pipeError;
    bool credentials;
    const char* log;
};

const Row st_rows[] = {
    {"a pipe down", [](Canned& c) { c.pipes = false; }, P::Error, "AttemptingReconnect", -1, true, false, ""},
    {"a pipe down beats everything", [](Canned& c) { c.pipes = false, c.pending = true, c.option = true; }, P::Error,
     "AttemptingReconnect", -1, true, false, ""},
    {"a core waiting for room", [](Canned& c) { c.pipes = false, c.waitsFor = "storageFull"; }, P::Error, "StorageFull",
     -1, true, false, ""},
    {"a core waiting for a failing disk", [](Canned& c) { c.pipes = false, c.waitsFor = "storageError"; }, P::Error,
     "StorageError", -1, true, false, ""},
    {"a core that waits for nothing known", [](Canned& c) { c.pipes = false, c.waitsFor = "later"; }, P::Error,
     "AttemptingReconnect", -1, true, false, ""},
    {"globals pending, option set", [](Canned& c) { c.pending = true, c.option = true; }, P::None, "", -1, false, false,
     ""},
    {"globals pending", [](Canned& c) { c.pending = true; }, P::Loading, "", -1, false, false, ""},
    {"option set and setup Success",
     [](Canned& c) { c.option = true, c.state = SetupStateType::Success, c.network = false; }, P::None, "", -1, false,
     false, ""},
    {"network down", [](Canned& c) { c.network = false; }, P::Error, "NoConnection", -1, false, false, ""},
    {"network down clears the option of a setup the core runs again",
     [](Canned& c) { c.network = false, c.option = true; }, P::Error, "NoConnection", 0, false, false,
     "Setup is triggered by core again. Setup Complete flag is cleared"},
    {"upgrade required", [](Canned& c) { c.error = "UpgradeRequired", c.state = SetupStateType::Disabled; },
     P::UpgradeNeeded, "", -1, false, false, "Setup Upgrade Required"},
    {"another setup error", [](Canned& c) { c.error = "FileNotValid", c.state = SetupStateType::Disabled; }, P::Error,
     "FileNotValid", -1, false, false, "Setup Error"},
    {"setup disabled", [](Canned& c) { c.state = SetupStateType::Disabled, c.wmid = P::Unknown; }, P::Error, "Disabled",
     -1, false, false, "Setup Disabled"},
    {"identity unknown, connection failed",
     [](Canned& c) { c.wmid = P::Unknown, c.wmidFailed = true, c.authFailed = true, c.credentials = true; },
     P::WmidError, "", -1, false, true, "WMID Connection Error"},
    {"identity unknown, authentication failed", [](Canned& c) { c.wmid = P::Unknown, c.authFailed = true; },
     P::WmidError, "", -1, false, false, "WMID_USER_COULD_NOT_BE_AUTHENTICATED Error"},
    {"identity unknown with credentials", [](Canned& c) { c.wmid = P::Unknown, c.credentials = true; }, P::Loading, "",
     -1, false, true, "WMID credentials Unknown."},
    {"identity unknown without credentials", [](Canned& c) { c.wmid = P::Unknown; }, P::Loading, "", -1, false, false,
     "WMID credentials Unknown."},
    {"identity known", [](Canned& c) { c.wmid = P::Known, c.credentials = true; }, P::WmidVerificationInProgress, "",
     -1, false, false, "WMID credentials Known, being verified."},
    {"success, groups ready, contacts loaded",
     [](Canned& c) { c.state = SetupStateType::Success, c.groups = true, c.loading = false; }, P::Complete, "", 1,
     false, false, "Setup Complete"},
    {"success, contacts loading", [](Canned& c) { c.state = SetupStateType::Success, c.groups = true; }, P::None, "",
     -1, false, false, "Loading contact list"},
    {"success, groups not ready", [](Canned& c) { c.state = SetupStateType::Success, c.loading = false; }, P::None, "",
     -1, false, false, "Core ready, waiting for groups"},
    {"ongoing", [](Canned& c) { c.state = SetupStateType::Ongoing; }, P::InProgress, "", -1, false, false,
     "Setup In Progress"},
    {"ongoing clears the option", [](Canned& c) { c.state = SetupStateType::Ongoing, c.option = true; }, P::InProgress,
     "", 0, false, false, "Setup In Progress"},
    {"not requested, no PINs on the account", [](Canned&) {}, P::RestoreOptions, "", -1, false, false, "Setup Restore"},
    {"not requested, this PIN among others",
     [](Canned& c) {
         c.pins = QStringList{"21000001", "2100000a"};
     },
     P::None, "", -1, false, false, "Core will automatically Setup Skip"},
    {"not requested, other PINs", [](Canned& c) { c.pins = QStringList{"21000001"}; }, P::SwitchDevices, "", -1, false,
     false, "Setup Device Switch"},
    {"not requested, no local PIN", [](Canned& c) { c.pin.clear(); }, P::None, "", -1, false, false, ""},
};

TEST(SetupProcedureTest, EveryRowOfTheOutcomeTable) {
    for (const Row& row : st_rows) {
        SCOPED_TRACE(row.name);
        Canned inputs;
        row.given(inputs);
        const P::Outcome outcome = P::decide(inputs);
        EXPECT_EQ(outcome.screen, row.screen);
        EXPECT_EQ(outcome.errorKey, row.key);
        EXPECT_EQ(outcome.setOption, row.setOption);
        EXPECT_EQ(outcome.pipeError, row.pipeError);
        EXPECT_EQ(outcome.sendCredentials, row.credentials);
        EXPECT_EQ(outcome.setupDone, QString(row.name) == "option set and setup Success");
        if (*row.log) {
            EXPECT_TRUE(outcome.logs.contains(row.log)) << outcome.logs.join('|').toStdString();
        } else {
            EXPECT_TRUE(outcome.logs.isEmpty()) << outcome.logs.join('|').toStdString();
        }
    }
}

// An input the decision must not need: reading it fails the test.
struct Untouchable : Canned {
    QStringList reads;
    bool groupsReady() override { return reads << "groups", groups; }
    bool contactsLoading() override { return reads << "contacts", loading; }
    QStringList profilePins() override { return reads << "pins", pins; }
    bool networkConnected() override { return reads << "network", network; }
};

TEST(SetupProcedureTest, OnlyWhatTheDecisionNeedsIsRead) {
    Untouchable pending;
    pending.pending = true;
    P::decide(pending);
    EXPECT_TRUE(pending.reads.isEmpty());

    Untouchable ongoing;
    ongoing.state = SetupStateType::Ongoing;
    P::decide(ongoing);
    EXPECT_EQ(ongoing.reads, QStringList{"network"});
}

}  // namespace
}  // namespace pavui
