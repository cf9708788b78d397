// The globals manager over a multiplexer whose pipe keeps what is sent: the fallbacks until the core
// answers, the core's values after, the own profile with the selected status, isMe's three answers,
// the change requests on the wire and the channel-owner profile error as a signal.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GlobalsManager.h"
#include "pav/StatusManager.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <functional>

namespace pav {
namespace {

// What the accessors answered in one run.
struct Reading {
    int defaultCategory, statusMessageId, wmidState, setupState, progressMessage, isMe;
    QString localPin;
    bool flags;
    bool operator==(const Reading& o) const {
        return defaultCategory == o.defaultCategory && statusMessageId == o.statusMessageId &&
               wmidState == o.wmidState && setupState == o.setupState && progressMessage == o.progressMessage &&
               isMe == o.isMe && localPin == o.localPin && flags == o.flags;
    }
};

std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << r.defaultCategory << "/" << r.statusMessageId << "/" << r.wmidState << "/" << r.setupState << "/"
               << r.progressMessage << "/" << r.isMe << "/" << r.localPin.toStdString() << "/" << r.flags;
}

const char* const globals = R"({"listAdd":{"type":"global","elements":[)"
                            R"({"name":"defaultCategory","value":3},)"
                            R"({"name":"statusMessageId","value":{"id":2}},)"
                            R"({"name":"localPin","value":"2a3b4c5d"},)"
                            R"({"name":"wmidState","value":{"credentials":"Known"}},)"
                            R"({"name":"setupState","value":{"state":"Success","progressMessage":"Completing"}},)"
                            R"({"name":"profile","value":{"uri":"pavpim://user/id/0","displayName":"Ann",)"
                            R"("currentStatus":"own","showBusy":false}},)"
                            R"({"name":"keepChatHistory","value":true},{"name":"hasNewMessage","value":true},)"
                            R"({"name":"hasNewUpdate","value":true},{"name":"hasNewInvite","value":true},)"
                            R"({"name":"hasNewChannelUpdate","value":true},)"
                            R"({"name":"nowPlayingMessageEnabled","value":true}]}})";

const char* const statuses = R"({"listChunk":{"type":"status","elements":[)"
                             R"({"id":0,"status":"Available","showBusy":false,"readOnly":true},)"
                             R"({"id":2,"status":"Busy","showBusy":true,"readOnly":true}],"last":true}})";

class GlobalsManagerTest : public ::testing::Test {
protected:
    Reading read() {
        GlobalsManager& g = m_manager;
        return {g.defaultCategory(),
                g.statusMessageId(),
                g.wmidState(),
                g.setupState(),
                g.setupProgressMessage(),
                g.isMe("pavpim://user/id/0"),
                g.localPin(),
                g.keepChatHistory() || g.nowPlayingMessageEnabled() || g.hasNewMessage() || g.hasNewUpdate() ||
                    g.hasNewInvite() || g.hasNewChannelUpdate()};
    }
    // Reads of the monitor, one per run.
    QSharedPointer<iface::ObservableMonitor> watch(std::function<void()> reads) {
        return iface::ObservableMonitor::createShared(reads, "globals", true);
    }
    // The status list, held while the handle lives.
    StatusManager::List::Handle deliverStatuses() {
        StatusManager::List::Handle list = m_statuses->statuses();
        m_pipe.deliver(R"({"listAll":{"type":"status"}})");
        m_pipe.deliver(statuses);
        return list;
    }

    test::ListPipe m_pipe;
    QSharedPointer<StatusManager> m_statuses{new StatusManager(m_pipe.lists)};
    GlobalsManager m_manager{m_pipe.lists, m_statuses};
};

TEST_F(GlobalsManagerTest, EveryAccessorGivesItsFallbackUntilTheCoreAnswersThenTheCoresValue) {
    QList<Reading> readings;
    bool pending = false;
    const auto monitor = watch([&] {
        readings << read();
        pending = m_manager.hasPendingGlobals();
    });
    iface::testing::turnLoop();
    ASSERT_FALSE(readings.isEmpty());
    EXPECT_EQ(readings.first(), (Reading{1, 0, 3, SetupStateType::NotSet, SetupStateProgressMessage::NotSet,
                                         GlobalsManager::Undecided, "", false}));
    EXPECT_TRUE(pending);
    const QStringList sent = m_pipe.takeSent().filter("requestListElements");
    ASSERT_EQ(sent.size(), 1);
    for (const char* name : {"defaultCategory", "localPin", "wmidState", "setupState", "profile", "hasNewInvite"})
        EXPECT_TRUE(sent.first().contains(QStringLiteral(R"({"name":"%1"})").arg(name))) << name;

    m_pipe.deliver(globals);
    iface::testing::turnLoop();
    EXPECT_EQ(readings.last(), (Reading{3, 2, 1, SetupStateType::Success, SetupStateProgressMessage::Completing,
                                        GlobalsManager::Me, "2a3b4c5d", true}));
    EXPECT_FALSE(pending);
    EXPECT_TRUE(m_manager.isSetupComplete());
    EXPECT_EQ(m_manager.isMe("pavpim://user/id/1"), GlobalsManager::NotMe);
    EXPECT_EQ(m_manager.isMe(""), GlobalsManager::NotMe);
    EXPECT_EQ(m_manager.isMe("PAVPIM://user/id/0"), GlobalsManager::NotMe);

    const struct {
        const char* credentials;
        int code;
    } wmid[] = {{"Verified", 0}, {"Known", 1}, {"Unknown", 2}, {"verified", 3}, {"", 3}};
    for (const auto& c : wmid) {
        m_pipe.deliver(
            QStringLiteral(
                R"({"listChange":{"type":"global","elements":[{"name":"wmidState","value":{"credentials":"%1"}}]}})")
                .arg(c.credentials));
        EXPECT_EQ(m_manager.wmidState(), c.code) << c.credentials;
    }
}

// Read outside any computation, as a settings toggle or a story does: asked for once, then the
// core's value and its later changes.
TEST_F(GlobalsManagerTest, AGlobalReadOutsideAComputationFollowsTheCore) {
    EXPECT_FALSE(m_manager.nowPlayingMessageEnabled());
    iface::testing::turnLoop();
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().contains(R"({"name":"nowPlayingMessageEnabled"})")) << sent.first().toStdString();
    const QString cookie = QRegularExpression(R"re("cookie":"([^"]+)")re").match(sent.first()).captured(1);
    m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"global","cookie":"%1"}})").arg(cookie));
    m_pipe.deliver(R"({"listChunk":{"type":"global","last":true,)"
                   R"("elements":[{"name":"nowPlayingMessageEnabled","value":false}]}})");
    EXPECT_FALSE(m_manager.hasPendingGlobals());
    m_manager.setNowPlayingMessageEnabled(true);
    m_pipe.deliver(R"({"listChange":{"type":"global","elements":[{"name":"nowPlayingMessageEnabled","value":true}]}})");
    EXPECT_TRUE(m_manager.nowPlayingMessageEnabled());
    iface::testing::turnLoop();
    EXPECT_EQ(m_pipe.takeSent().filter("requestListElements"), QStringList()) << "asked once";
}

TEST_F(GlobalsManagerTest, TheProfileCarriesTheSelectedStatusAndFollowsIt) {
    QList<Contact> profiles;
    const auto monitor = watch([&] { profiles << m_manager.profile(); });
    iface::testing::turnLoop();
    EXPECT_TRUE(profiles.last().isPlaceholder());
    // No statusMessageId yet: the entry of id 0 applies.
    deliverStatuses();
    m_pipe.deliver(R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":{"displayName":"Ann",)"
                   R"("currentStatus":"own","showBusy":true}}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(profiles.last().uri(), "pavpim://user/id/0");
    EXPECT_EQ(profiles.last().currentStatus(), "Available");
    EXPECT_FALSE(profiles.last().showBusy());

    m_pipe.deliver(R"({"listAdd":{"type":"global","elements":[{"name":"statusMessageId","value":{"id":2}}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(profiles.last().currentStatus(), "Busy");
    EXPECT_TRUE(profiles.last().showBusy());

    m_pipe.deliver(R"({"listChange":{"type":"status","elements":[{"id":2,"status":"In a meeting"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(profiles.last().currentStatus(), "In a meeting");

    // A selected id the list lacks leaves the contact's own status.
    m_pipe.deliver(R"({"listChange":{"type":"global","elements":[{"name":"statusMessageId","value":{"id":9}}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(profiles.last().currentStatus(), "own");
    EXPECT_TRUE(profiles.last().showBusy());
    EXPECT_EQ(profiles.last().displayName(), "Ann");
}

TEST_F(GlobalsManagerTest, IsMeIsNotMeAndLoggedWhenTheCoreHasNoProfile) {
    iface::testing::LogCapture log;
    QList<int> answers;
    const auto monitor = watch([&] { answers << m_manager.isMe("pavpim://user/id/0"); });
    iface::testing::turnLoop();
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 1);
    const QString cookie = QRegularExpression(R"re("cookie":"([^"]+)")re").match(sent.first()).captured(1);
    ASSERT_FALSE(cookie.isEmpty());
    m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"global","cookie":"%1"}})").arg(cookie));
    m_pipe.deliver(R"({"listChunk":{"type":"global","elements":[],"last":true}})");
    iface::testing::turnLoop();
    EXPECT_EQ(answers, QList<int>({GlobalsManager::Undecided, GlobalsManager::NotMe}));
    EXPECT_TRUE(log.has("Calling \"isMe\" error, illegal state"));
}

TEST_F(GlobalsManagerTest, ClearingAFlagSendsOnlyWhileItIsSet) {
    using Clear = void (GlobalsManager::*)();
    const struct {
        const char* name;
        Clear clear;
    } cases[] = {
        {"hasNewMessage", &GlobalsManager::clearHasNewMessage},
        {"hasNewUpdate", &GlobalsManager::clearHasNewUpdate},
        {"hasNewInvite", &GlobalsManager::clearHasNewInvite},
        {"hasNewChannelUpdate", &GlobalsManager::clearHasNewChannelUpdate},
    };
    const auto monitor = watch([&] {
        m_manager.hasNewMessage();
        m_manager.hasNewUpdate();
        m_manager.hasNewInvite();
        m_manager.hasNewChannelUpdate();
    });
    iface::testing::turnLoop();
    m_pipe.takeSent();
    for (const auto& c : cases) {
        // Not loaded yet: nothing.
        (m_manager.*c.clear)();
        EXPECT_EQ(m_pipe.takeSent(), QStringList()) << c.name;
    }
    m_pipe.deliver(globals);
    for (const auto& c : cases) {
        (m_manager.*c.clear)();
        EXPECT_EQ(
            m_pipe.takeSent(),
            QStringList(
                {QStringLiteral(
                     R"({"requestListChange":{"elements":[{"name":"%1","value":false}],"type":"global","cookie":"pavOwn"}})")
                     .arg(c.name)}))
            << c.name;
        m_pipe.deliver(
            QStringLiteral(R"({"listChange":{"type":"global","elements":[{"name":"%1","value":false}]}})").arg(c.name));
        (m_manager.*c.clear)();
        EXPECT_EQ(m_pipe.takeSent(), QStringList()) << c.name;
    }
}

TEST_F(GlobalsManagerTest, ChangesAreRequestsThatLeaveTheMapToTheCore) {
    const auto monitor = watch([&] { read(); });
    iface::testing::turnLoop();
    const StatusManager::List::Handle held = deliverStatuses();
    m_pipe.deliver(globals);
    m_pipe.takeSent();
    const QString head = R"({"requestListChange":{"elements":[)";
    const QString tail = R"(],"type":"global"}})";
    const struct {
        std::function<void(GlobalsManager&)> change;
        QString element;
    } cases[] = {
        {[](GlobalsManager& g) { g.setKeepChatHistory(false); }, R"({"name":"keepChatHistory","value":false})"},
        {[](GlobalsManager& g) { g.setNowPlayingMessageEnabled(true); },
         R"({"name":"nowPlayingMessageEnabled","value":true})"},
        {[](GlobalsManager& g) { g.setStatusMessageId(0); }, R"({"name":"statusMessageId","value":{"id":0}})"},
    };
    for (const auto& c : cases) {
        c.change(m_manager);
        EXPECT_EQ(m_pipe.takeSent(), QStringList({head + c.element + tail}));
    }
    EXPECT_TRUE(m_manager.keepChatHistory());

    // The profile goes out with the selected status's text and flag.
    Contact mine;
    mine.setUri("pavpim://user/id/0").setDisplayName("Ann").setCurrentStatus("typed");
    m_manager.setProfile(mine);
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith(head + R"({"name":"profile","value":{)")) << sent.first().toStdString();
    EXPECT_TRUE(sent.first().contains(R"("currentStatus":"Busy")")) << sent.first().toStdString();
    EXPECT_TRUE(sent.first().contains(R"("showBusy":true)")) << sent.first().toStdString();
}

TEST_F(GlobalsManagerTest, AChannelOwnerProfileUpdateErrorBecomesTheSignal) {
    QList<ChannelOwnerProfileError> errors;
    QObject::connect(&m_manager, &GlobalsManager::channelOwnerProfileError,
                     [&](const ChannelOwnerProfileError& e) { errors << e; });
    const struct {
        const char* value;
        OwnerProfileError::Type error;
        const char* cookie;
    } cases[] = {
        {R"({"error":"NetworkFailure","cookie":"c1"})", OwnerProfileError::NetworkFailure, "c1"},
        {R"({"error":"Timeout"})", OwnerProfileError::Unknown, ""},
        {R"({"error":"networkFailure","cookie":"c3"})", OwnerProfileError::Unknown, "c3"},
        {R"({})", OwnerProfileError::Unknown, ""},
    };
    for (const auto& c : cases) {
        errors.clear();
        m_pipe.deliver(QStringLiteral(R"({"channelOwnerProfileUpdateError":%1})").arg(c.value));
        ASSERT_EQ(errors.size(), 1) << c.value;
        EXPECT_EQ(errors.first().error(), c.error) << c.value;
        EXPECT_EQ(errors.first().cookie(), c.cookie) << c.value;
    }
}

}  // namespace
}  // namespace pav
