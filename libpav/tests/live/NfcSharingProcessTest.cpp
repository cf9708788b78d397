// NFC invitation sharing against a real core, with the share manager's fake: nothing before the start
// delay, then in auto mode one invitation of the core held as one NDEF record; a tap, a failed tap, a
// new display name, auto mode off and a lost pipe each tell the core what the sharing rules say.
#include "CoreLog.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "iface/ObservableMonitor.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/NfcManager.h"
#include "pav/OptionsManager.h"
#include "pav/StatusManager.h"
#include "platform/QtMobilitySubset/QNdefMessage.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using pav::testing::phone::Service;
using test::afterUiEvents;

class NfcSharingProcessTest : public test::TwoCorePhonesTest {
protected:
    NfcSharingProcessTest() {
        NfcManager::setStartTimer([this](int delay, boost::function<void()> start) {
            m_delays << delay;
            m_start = start;
        });
    }
    ~NfcSharingProcessTest() override { NfcManager::setStartTimer({}); }

    // How often A's core received the request.
    int logged(const char* request) const { return test::requestsLogged(m_a.log(), request); }

    test::TemporaryHome m_home;
    QList<int> m_delays;
    boost::function<void()> m_start;
};

TEST_F(NfcSharingProcessTest, OneInvitationIsHeldAndEachEventTellsTheCore) {
    QSharedPointer<PPSManager> pipe;
    QSharedPointer<GlobalsManager> globals;
    QExplicitlySharedDataPointer<OptionsManager> options;
    std::unique_ptr<NfcManager> nfc;
    QList<bool> statuses;
    QString held;
    // The pipe is down only until its next retry finds the object again (the core's, served by
    // nobody), so its loss is latched as the manager hears of it.
    QSharedPointer<iface::ObservableMonitor> pipeWatch;
    bool pipeLost = false;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a}, {Service::Core});
    pav::testing::phone::setUpPhones(script, m_server, {&m_a});
    script
        .step(
            "A's UI makes its NFC manager in auto mode with setup complete",
            [&] {
                m_a.useZeld();
                pipe.reset(new PPSManager("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048"));
                const QSharedPointer<ListApiMultiplexer> lists(new ListApiMultiplexer(pipe));
                globals.reset(new GlobalsManager(lists, QSharedPointer<StatusManager>(new StatusManager(lists))));
                options = new OptionsManager;
                options->setValue(OptionsManager::setupAndRestoreComplete, true);
                options->setValue(OptionsManager::autoAddContactOnNfcTap, true);
                nfc = std::make_unique<NfcManager>(lists, globals, options);
                QObject::connect(nfc.get(), &NfcManager::nfcInvitationStatus, [&](bool ok) { statuses << ok; });
            },
            afterUiEvents([&] { return pipe->connected()->get(); }))
        .step(
            "nothing is asked for before the start delay; then one invitation",
            [&] {
                EXPECT_EQ(m_delays, QList<int>({5000}));
                EXPECT_EQ(logged("nfcInviteCreate"), 0);
                m_start();
            },
            afterUiEvents([&] { return !nfc->invitationId().isEmpty(); }))
        .step(
            "the core's invitation is one NDEF record in the share manager; a tap hands it over",
            [&] {
                held = nfc->invitationId();
                EXPECT_EQ(logged("nfcInviteCreate"), 1);
                EXPECT_EQ(nfc->shareManager().shareMimeType(), "application/vnd.orv.nfc.ndef");
                const QtMobilitySubset::QNdefMessage message =
                    QtMobilitySubset::QNdefMessage::fromByteArray(nfc->shareManager().shareData());
                ASSERT_EQ(message.size(), 1);
                EXPECT_EQ(message[0].id(), "PAVInvitation");
                EXPECT_FALSE(message[0].payload().isEmpty());
                nfc->shareManager().tap(true);
            },
            afterUiEvents([&] { return !nfc->invitationId().isEmpty() && nfc->invitationId() != held; }))
        .step(
            "the core heard of the tap and made the next one; a tap fails",
            [&] {
                EXPECT_EQ(statuses, QList<bool>({true}));
                EXPECT_EQ(logged("nfcInviteSent"), 1);
                EXPECT_EQ(logged("nfcInviteCreate"), 2);
                held = nfc->invitationId();
                nfc->shareManager().tap(false);
            },
            afterUiEvents([&] { return !nfc->invitationId().isEmpty() && nfc->invitationId() != held; }))
        .step(
            "the failed one was cancelled and another made; the display name changes",
            [&] {
                EXPECT_EQ(statuses, QList<bool>({true, false}));
                EXPECT_EQ(logged("nfcInviteCancelled"), 1);
                EXPECT_EQ(logged("nfcInviteCreate"), 3);
                held = nfc->invitationId();
                Contact profile = globals->profile();
                globals->setProfile(profile.setDisplayName("Ann Renamed"));
            },
            afterUiEvents([&] { return !nfc->invitationId().isEmpty() && nfc->invitationId() != held; }))
        .step(
            "the renamed user's invitation replaced the old one; auto mode goes off",
            [&] {
                EXPECT_EQ(logged("nfcInviteCancelled"), 2);
                EXPECT_EQ(logged("nfcInviteCreate"), 4);
                options->setValue(OptionsManager::autoAddContactOnNfcTap, false);
            },
            afterUiEvents([&] { return nfc->invitationId().isEmpty() && logged("nfcInviteCancelled") == 3; }))
        .step(
            "sharing is off; auto mode on again holds a new one",
            [&] {
                EXPECT_EQ(nfc->shareManager().shareMode(), wm::system::NfcShareMode::Disabled);
                options->setValue(OptionsManager::autoAddContactOnNfcTap, true);
            },
            afterUiEvents([&] { return !nfc->invitationId().isEmpty(); }))
        .step(
            "the core goes away: the invitation is forgotten, not cancelled",
            [&] {
                EXPECT_EQ(logged("nfcInviteCreate"), 5);
                pipeWatch = iface::ObservableMonitor::createShared(
                    [&] { pipeLost = pipeLost || !pipe->connected().get(); }, "pipeLost", false);
                pipeWatch->evaluate();
                EXPECT_EQ(m_a.stop(), 0);
            },
            afterUiEvents([&] { return pipeLost && nfc->invitationId().isEmpty(); }))
        .step("no further request reached the core", [&] {
            EXPECT_EQ(logged("nfcInviteCancelled"), 3);
            EXPECT_EQ(logged("nfcInviteSent"), 1);
            EXPECT_EQ(statuses, QList<bool>({true, false}));
        });
    ASSERT_EQ(run(script), "");
    pipeWatch.reset();
    nfc.reset();
}

}  // namespace
}  // namespace pav
