// The NFC manager over a multiplexer whose pipe keeps what is sent, the share manager's fake and the
// NFC calls' fake: idle for its start delay, then one invitation asked for and held in auto mode,
// and what a tap, a failure, auto mode off, a new display name and a lost pipe do.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/NfcManager.h"
#include "pav/OptionsManager.h"
#include "pav/StatusManager.h"
#include "platform/QtMobilitySubset/QNdefMessage.h"
#include "platform/system/nfc.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <memory>

namespace pav {
namespace {

using wm::system::NfcFake;
using wm::system::NfcShareMode;

// pav's own requests: the cookie says so.
const QString create = R"({"nfcInviteCreate":{"cookie":"pavOwn"}})";
// The user's, as Start Sharing asks.
const QString userCreate = R"({"nfcInviteCreate":{}})";
QString sentOf(const char* id) { return QStringLiteral(R"({"nfcInviteSent":{"id":"%1","cookie":"pavOwn"}})").arg(id); }
QString cancelledOf(const char* id) {
    return QStringLiteral(R"({"nfcInviteCancelled":{"id":"%1","cookie":"pavOwn"}})").arg(id);
}
// An invitation of the core; its bytes are "invite-<id>".
QString invite(const char* id) {
    return QStringLiteral(R"({"nfcInvite":{"id":"%1","invite":"%2"}})")
        .arg(id, QString::fromLatin1(QByteArray("invite-" + QByteArray(id)).toBase64()));
}

void nextTurn() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    iface::testing::turnLoop();
}

class NfcManagerTest : public ::testing::Test {
public:
    NfcManagerTest() {
        NfcFake::reset();
        NfcManager::setStartTimer([this](int delay, boost::function<void()> start) {
            m_delays << delay;
            m_start = start;
        });
        setOptions(true, true);
    }
    ~NfcManagerTest() override {
        m_manager.reset();
        NfcManager::setStartTimer({});
    }

    void setOptions(bool setupComplete, bool autoMode) {
        m_options->setValue(OptionsManager::setupAndRestoreComplete, setupComplete);
        m_options->setValue(OptionsManager::autoAddContactOnNfcTap, autoMode);
    }
    // A manager past its start delay.
    void started() {
        m_manager = std::make_unique<NfcManager>(m_pipe.lists, m_globals, m_options);
        ASSERT_EQ(m_delays, QList<int>({5000}));
        m_start();
        nextTurn();
    }
    // What was sent of the NFC messages.
    QStringList nfcSent() { return m_pipe.takeSent().filter("nfcInvite"); }
    void deliver(const QString& json) {
        m_pipe.deliver(json);
        nextTurn();
    }
    void tap(bool transferred) {
        m_manager->shareManager().tap(transferred);
        nextTurn();
    }
    void setProfileName(const char* name) {
        deliver(QStringLiteral(R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":)"
                               R"({"uri":"pavpim://user/id/0","displayName":"%1"}}]}})")
                    .arg(name));
    }

    test::TemporaryHome m_home;
    test::ListPipe m_pipe;
    QSharedPointer<GlobalsManager> m_globals{
        new GlobalsManager(m_pipe.lists, QSharedPointer<StatusManager>(new StatusManager(m_pipe.lists)))};
    QExplicitlySharedDataPointer<OptionsManager> m_options{new OptionsManager};
    QList<int> m_delays;
    boost::function<void()> m_start;
    std::unique_ptr<NfcManager> m_manager;
    QList<bool> m_statuses;
};

TEST_F(NfcManagerTest, NothingHappensBeforeTheStartDelay) {
    m_manager = std::make_unique<NfcManager>(m_pipe.lists, m_globals, m_options);
    nextTurn();
    m_pipe.deliver(invite("5"));
    EXPECT_EQ(m_delays, QList<int>({5000}));
    EXPECT_EQ(nfcSent(), QStringList());
    EXPECT_EQ(m_manager->shareManager().shareMode(), NfcShareMode::Disabled);
    m_start();
    nextTurn();
    EXPECT_EQ(nfcSent(), QStringList({create}));
}

TEST_F(NfcManagerTest, AutoModeAsksUntilAnInvitationIsHeldAndHandsItAsOneRecord) {
    started();
    EXPECT_EQ(nfcSent(), QStringList({create}));
    EXPECT_EQ(m_manager->shareManager().shareMode(), NfcShareMode::Data);
    // Another run without a payload asks again.
    m_options->setValue("musicUpdate", true);
    nextTurn();
    EXPECT_EQ(nfcSent(), QStringList({create}));

    deliver(invite("5"));
    EXPECT_EQ(m_manager->invitationId(), "5");
    EXPECT_EQ(m_manager->shareManager().shareMimeType(), "application/vnd.orv.nfc.ndef");
    const QtMobilitySubset::QNdefMessage message =
        QtMobilitySubset::QNdefMessage::fromByteArray(m_manager->shareManager().shareData());
    ASSERT_EQ(message.size(), 1);
    EXPECT_EQ(message[0].typeNameFormat(), QtMobilitySubset::QNdefRecord::ExternalRtd);
    EXPECT_TRUE(message[0].type().endsWith(":pav.52cb44481874219d")) << message[0].type().constData();
    EXPECT_EQ(message[0].id(), "PAVInvitation");
    EXPECT_EQ(message[0].payload(), "invite-5");

    m_options->setValue("musicUpdate", false);
    deliver(invite("6"));
    EXPECT_EQ(nfcSent(), QStringList());
    EXPECT_EQ(m_manager->invitationId(), "5");
    EXPECT_EQ(QtMobilitySubset::QNdefMessage::fromByteArray(m_manager->shareManager().shareData())[0].payload(),
              "invite-5");
}

TEST_F(NfcManagerTest, TapsFailuresAndModeChangesFollowTheirSequences) {
    const struct Case {
        const char* what;
        bool autoMode;
        std::function<void(NfcManagerTest&)> act;
        QStringList sent;
        QList<bool> statuses;
        int shareMode;
        QString heldAfter;
    } cases[] = {
        {"a tap outside auto mode",
         false,
         [](NfcManagerTest& t) { t.tap(true); },
         {sentOf("5")},
         {true},
         NfcShareMode::Data,
         ""},
        {"a tap in auto mode",
         true,
         [](NfcManagerTest& t) { t.tap(true); },
         {sentOf("5"), create},
         {true},
         NfcShareMode::Data,
         ""},
        {"a failed tap",
         false,
         [](NfcManagerTest& t) { t.tap(false); },
         {cancelledOf("5"), create},
         {false},
         NfcShareMode::Data,
         ""},
        {"auto mode turned off",
         true,
         [](NfcManagerTest& t) {
             t.setOptions(true, false);
             nextTurn();
         },
         {cancelledOf("5")},
         {},
         NfcShareMode::Disabled,
         ""},
        {"stopSharing outside auto mode",
         false,
         [](NfcManagerTest& t) { t.m_manager->stopSharing(); },
         {cancelledOf("5")},
         {},
         NfcShareMode::Disabled,
         ""},
        {"stopSharing in auto mode",
         true,
         [](NfcManagerTest& t) { t.m_manager->stopSharing(); },
         {},
         {},
         NfcShareMode::Data,
         "5"},
        {"a new display name",
         true,
         [](NfcManagerTest& t) { t.setProfileName("Bea"); },
         {cancelledOf("5"), create},
         {},
         NfcShareMode::Data,
         ""},
        {"a lost pipe",
         true,
         [](NfcManagerTest& t) {
             t.m_pipe.lists->pipe()->connected()->set(false);
             nextTurn();
         },
         {},
         {},
         NfcShareMode::Data,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_statuses.clear();
        m_delays.clear();
        m_pipe.lists->pipe()->connected()->set(true);
        setOptions(true, c.autoMode);
        started();
        QObject::connect(m_manager.get(), &NfcManager::nfcInvitationStatus, [this](bool ok) { m_statuses << ok; });
        setProfileName("Ann");
        NfcFake::setSetting(0, true);
        if (!c.autoMode) {
            EXPECT_TRUE(m_manager->startSharing(false));
        }
        deliver(invite("5"));
        ASSERT_EQ(m_manager->invitationId(), "5");
        EXPECT_EQ(nfcSent(), QStringList({c.autoMode ? create : userCreate}));
        c.act(*this);
        EXPECT_EQ(nfcSent(), c.sent);
        EXPECT_EQ(m_statuses, c.statuses);
        EXPECT_EQ(m_manager->shareManager().shareMode(), c.shareMode);
        EXPECT_EQ(m_manager->invitationId(), c.heldAfter);
        m_manager.reset();
        m_pipe.takeSent();
    }
}

TEST_F(NfcManagerTest, AFailureWithNoInvitationHeldSendsNothing) {
    setOptions(true, false);
    started();
    QObject::connect(m_manager.get(), &NfcManager::nfcInvitationStatus, [this](bool ok) { m_statuses << ok; });
    m_manager->failure(wm::system::NfcShareError::TransferFailed);
    EXPECT_EQ(nfcSent(), QStringList());
    EXPECT_EQ(m_statuses, QList<bool>());
}

TEST_F(NfcManagerTest, StartSharingTurnsNfcOnOnlyWhenAsked) {
    setOptions(true, false);
    started();
    EXPECT_FALSE(m_manager->startSharing(false));
    EXPECT_EQ(nfcSent(), QStringList());
    EXPECT_TRUE(m_manager->startSharing(true));
    EXPECT_EQ(nfcSent(), QStringList({userCreate}));
    EXPECT_EQ(m_manager->shareManager().shareMode(), NfcShareMode::Data);
    EXPECT_EQ(NfcFake::calls(), QStringList({"nfc_get_setting 0", "nfc_set_setting 0 true"}));
    deliver(invite("5"));
    // A payload held: nothing more is asked for.
    EXPECT_TRUE(m_manager->startSharing(false));
    EXPECT_EQ(nfcSent(), QStringList());
    // Going away cancels it.
    m_manager.reset();
    EXPECT_EQ(nfcSent(), QStringList({cancelledOf("5")}));
}

TEST_F(NfcManagerTest, NfcIsEnabledWhenTheThreeLowBitsAreSet) {
    m_manager = std::make_unique<NfcManager>(m_pipe.lists, m_globals, m_options);
    const struct {
        std::uint64_t status;
        bool enabled;
    } cases[] = {{0, false}, {0x3, false}, {0x6, false}, {0x7, true}, {0xff, true}, {0x8000000000000007ull, true}};
    for (const auto& c : cases) {
        NfcFake::setChannelStatus(0, c.status);
        EXPECT_EQ(m_manager->nfcEnabled(), c.enabled) << c.status;
        EXPECT_EQ(m_manager->property("nfcEnabled").toBool(), c.enabled) << c.status;
    }
}

TEST_F(NfcManagerTest, AnInviteThatIsNoBase64IsDroppedAndNoPayloadIsLogged) {
    iface::testing::LogCapture log;
    started();
    nfcSent();
    deliver(R"({"nfcInvite":{"id":"5","invite":"not*base64"}})");
    EXPECT_EQ(m_manager->invitationId(), "");
    EXPECT_TRUE(m_manager->shareManager().shareData().isEmpty());
    EXPECT_TRUE(log.has("nfcInvite dropped"));
    deliver(invite("6"));
    EXPECT_EQ(m_manager->invitationId(), "6");
    EXPECT_FALSE(log.has("not*base64"));
    EXPECT_FALSE(log.has(QString::fromLatin1(QByteArray("invite-6").toBase64())));
}

}  // namespace
}  // namespace pav
