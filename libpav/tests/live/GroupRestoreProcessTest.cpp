// A group brought back on a whole phone, the UI watching: Alice and Bob in Alice's group, both
// backed up on the test server; Bob's groups service loses its data and starts again. Bob's UI lists
// the group's restore status under the group's name, through the states of a recovery under way and
// the re-entry negotiated with Alice's phone, until the group is back.
#include "GroupPhonesTest.h"
#include "GroupsUi.h"
#include "QtSteps.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "pav/GroupManager.h"
#include "pav/GroupRestoreStatusManager.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtCore/QStringList>

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <sys/types.h>

#include <csignal>
#include <memory>
#include <sstream>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const QString group = "tuqpim://group/1";

class GroupRestoreProcessTest : public test::GroupPhonesTest {
protected:
    GroupRestoreProcessTest() : GroupPhonesTest("0a0b0c73", "0b0b0c74", 51) {}
};

TEST_F(GroupRestoreProcessTest, BobsUiListsTheRestoreUntilTheGroupIsBack) {
    test::GroupsUi uiB;
    GroupRestoreStatusManager::List::Handle restores;
    GroupManager::GroupList::Handle groupsB;
    // Each state the UI's list showed for the group, in order.
    QStringList states;
    QString groupName;
    pid_t pausedA = -1;
    std::unique_ptr<iface::ObservableListImplFunctorAdapter> watch;
    const auto note = [&](int i) {
        const GroupRestoreStatus status = restores->at(i);
        groupName = status.groupName();
        if (states.isEmpty() || states.last() != status.state()) states << status.state();
    };
    // What the list holds now: a reload of the list tells no single row.
    const auto look = [&] {
        for (int i = 0; i < restores->size(); ++i) note(i);
    };
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    script
        .waitFor("both are backed up",
                 [&] {
                     const std::vector<std::string> ofA = m_server.sharedGroups().groupsOf(51);
                     return ofA.size() == 1 && m_server.sharedGroups().groupsOf(62) == ofA;
                 })
        .step(
            "Bob's UI holds the groups and their restores",
            [&] {
                uiB.connect(b);
                restores = uiB.groups->groupRestoreStatusManager()->restoreStatuses();
                groupsB = uiB.groups->groups();
                watch = std::make_unique<iface::ObservableListImplFunctorAdapter>(
                    restores.data(), note, note, [](int) {}, [](const iface::ObservableListBase::Mapper&) {});
            },
            afterUiEvents([&] {
                return uiB.connected() && !restores->isLoading() && !groupsB->isLoading() && groupsB->size() == 1;
            }))
        // Alice's groups service, paused, holds the server's request for her phone's answer: Bob's
        // restore waits in its first state until his UI, which finds the restarted service again
        // after its retry delay, lists it.
        .step(
            "Bob's groups service loses its data and starts again, Alice's paused",
            [&] {
                EXPECT_EQ(restores->size(), 0);
                pausedA = a.pid(Service::Groups);
                ASSERT_EQ(::kill(pausedA, SIGSTOP), 0);
                EXPECT_EQ(b.stop(Service::Groups), 0);
                boost::filesystem::remove_all(b.home() + "/data");
                boost::filesystem::create_directories(b.home() + "/data");
                b.start(Service::Groups);
            },
            afterUiEvents([&] {
                look();
                return !states.isEmpty();
            }))
        .step(
            "Alice's groups service goes on: the UI lists the group's restore handed to Alice's phone",
            [&] { ASSERT_EQ(::kill(pausedA, SIGCONT), 0); }, afterUiEvents([&] {
                look();
                return states.contains("NegotiatingReEntryWithDevice");
            }))
        // Alice's phone lets Bob back in after its pause; Bob's phone joins and the restore ends.
        .waitFor("the restore ends and Bob's UI lists the group again", afterUiEvents([&] {
                     look();
                     return restores->size() == 0 && groupsB->size() == 1 && groupsB->at(0).name() == "Team";
                 }));
    const std::string stuck = script.run(m_loop, 300000);
    if (pausedA > 0) ::kill(pausedA, SIGCONT);
    if (!stuck.empty()) {
        std::string steps;
        for (testing::phone::Phone* phone : m_phones) {
            std::istringstream lines(phone->log(Service::Groups));
            for (std::string line; std::getline(lines, line);)
                if (line.find("RECOVERY") != std::string::npos || line.find("andshake") != std::string::npos ||
                    line.find("BackupManager") != std::string::npos || line.find("nvitation") != std::string::npos)
                    steps += phone->pin() + " " + line.substr(0, 400) + "\n";
        }
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << steps;
    }
    EXPECT_EQ(groupName, "Team");
    EXPECT_EQ(states.value(0), "SharedGroupRecoveryRequestSent");
    // The states of a recovery under way, never a failed one.
    const QStringList underWay{"SharedGroupRecoveryRequestSent", "SharedGroupRecoveryResponseReceived",
                               "NegotiatingReEntryWithDevice"};
    for (const QString& state : states) EXPECT_TRUE(underWay.contains(state)) << state.toStdString();
    watch.reset();
    restores.reset();
    groupsB.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
