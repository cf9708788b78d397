// Typing notices through the conversation manager's pipe: the sets of who types where, their
// notifications, which notices count, the one expiry for all conversations and the sets' lives.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ConversationManager.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>

namespace pav {
namespace {

const QString chat = "pavpim://conversation/withb";
const QString other = "pavpim://conversation/other";
const QString userB = "pavpim://user/id/1";
const QString userC = "pavpim://user/id/2";

// Each set change as "+a -b".
class SetLog {
public:
    explicit SetLog(const ConversationManager::TypingUsers& set) : m_set(set) {
        QObject::connect(set.data(), &iface::ObservableSetImplBase::setChanged, &m_context,
                         [this](iface::SetDiff diff) {
                             QStringList parts;
                             if (const auto* content = diff.content<QString>()) {
                                 QStringList added = content->added;
                                 QStringList removed = content->removed;
                                 added.sort();
                                 removed.sort();
                                 for (const QString& a : added) parts << "+" + a.section('/', -1);
                                 for (const QString& r : removed) parts << "-" + r.section('/', -1);
                             }
                             lines << parts.join(' ');
                         });
    }
    QStringList take() {
        QStringList out;
        out.swap(lines);
        return out;
    }
    QStringList lines;

private:
    ConversationManager::TypingUsers m_set;
    QObject m_context;
};

class TypeNotificationTest : public ::testing::Test {
protected:
    ~TypeNotificationTest() override { TypeNotificationHandler::setTestExpiry(0); }

    void notice(const QString& members) { m_pipe.deliver("{\"typingNotification\":{" + members + "}}"); }
    void typing(const QString& conversation, const QString& user, bool on) {
        notice(QStringLiteral(R"("conversationUri":"%1","userUri":"%2","typing":%3)")
                   .arg(conversation, user, on ? "true" : "false"));
    }
    bool expiring() const { return m_manager.typeNotificationHandler().expiryRunning(); }

    test::ListPipe m_pipe;
    ConversationManager m_manager{m_pipe.lists};
};

TEST_F(TypeNotificationTest, NoticesWithoutBothUrisChangeNothing) {
    const ConversationManager::TypingUsers users = m_manager.typingUsers(chat);
    SetLog log(users);
    const QString cases[] = {
        R"("userUri":"pavpim://user/id/1","typing":true)",
        R"("conversationUri":"pavpim://conversation/withb","typing":true)",
        R"("conversationUri":"","userUri":"pavpim://user/id/1","typing":true)",
        R"("conversationUri":"pavpim://conversation/withb","userUri":"","typing":true)",
        R"("conversationUri":"pavpim://conversation/withb","userUri":7,"typing":true)",
        // Without "typing", or with one that is no boolean: false.
        R"("conversationUri":"pavpim://conversation/withb","userUri":"pavpim://user/id/1")",
        R"("conversationUri":"pavpim://conversation/withb","userUri":"pavpim://user/id/1","typing":"true")",
    };
    for (const QString& members : cases) {
        notice(members);
        EXPECT_EQ(log.take(), QStringList()) << members.toStdString();
        EXPECT_FALSE(expiring()) << members.toStdString();
        EXPECT_EQ(users.size(), 0);
    }
}

TEST_F(TypeNotificationTest, UsersComeAndGoWithOneNotificationPerChange) {
    // Asked before any activity: empty, and the same set sees the notices.
    const ConversationManager::TypingUsers users = m_manager.typingUsers(chat);
    EXPECT_EQ(users.size(), 0);
    SetLog log(users);
    typing(chat, userB, true);
    typing(chat, userB, true);
    typing(chat, userC, true);
    EXPECT_EQ(log.take(), QStringList({"+1", "+2"}));
    EXPECT_TRUE(expiring());
    EXPECT_EQ(m_manager.typingUsers(chat), users);
    // False for one who is not typing: nothing.
    typing(chat, "pavpim://user/id/3", false);
    typing(other, userB, false);
    EXPECT_EQ(log.take(), QStringList());
    typing(chat, userB, false);
    typing(chat, userC, false);
    EXPECT_EQ(log.take(), QStringList({"-1", "-2"}));
    // The page still holds the set: empty and live.
    typing(chat, userC, true);
    EXPECT_EQ(log.take(), QStringList({"+2"}));
    EXPECT_TRUE(users.contains(userC));
}

TEST_F(TypeNotificationTest, ActiveSetsLiveWithoutPagesUntilAFalseEmptiesThem) {
    typing(chat, userB, true);
    QPointer<QObject> set(m_manager.typingUsers(chat).data());
    ASSERT_FALSE(set.isNull());
    EXPECT_TRUE(m_manager.typingUsers(chat).contains(userB));
    typing(chat, userB, false);
    EXPECT_TRUE(set.isNull()) << "emptied by a false, held by nobody";
    EXPECT_EQ(m_manager.typingUsers(chat).size(), 0);
    // A set nobody holds and nothing was active in: gone with its handle.
    QPointer<QObject> idle(m_manager.typingUsers(other).data());
    EXPECT_TRUE(idle.isNull());
}

TEST_F(TypeNotificationTest, OneExpiryEmptiesEverySet) {
    const ConversationManager::TypingUsers first = m_manager.typingUsers(chat);
    const ConversationManager::TypingUsers quiet = m_manager.typingUsers("pavpim://conversation/quiet");
    SetLog firstLog(first);
    SetLog quietLog(quiet);
    typing(chat, userB, true);
    typing(chat, userC, true);
    typing(other, userB, true);
    firstLog.take();
    m_manager.typeNotificationHandler().timerCompleted();
    EXPECT_EQ(firstLog.take(), QStringList({"-1 -2"})) << "one notification for all its users";
    EXPECT_EQ(quietLog.take(), QStringList()) << "an empty set tells nothing";
    // The other chat's set is held only as active, and emptied too; it stays active.
    EXPECT_EQ(m_manager.typingUsers(other).size(), 0);
    typing(other, userC, true);
    EXPECT_EQ(m_manager.typingUsers(other).values(), QList<QString>({userC}));
    // Nobody typing anywhere: nothing told.
    typing(other, userC, false);
    m_manager.typeNotificationHandler().timerCompleted();
    EXPECT_EQ(firstLog.take(), QStringList());
}

TEST_F(TypeNotificationTest, TheTimerEmptiesTheSetsAfterTheLastTrue) {
    TypeNotificationHandler::setTestExpiry(20);
    const ConversationManager::TypingUsers users = m_manager.typingUsers(chat);
    typing(chat, userB, true);
    EXPECT_TRUE(expiring());
    QElapsedTimer waited;
    waited.start();
    while (users.size() > 0 && waited.elapsed() < 5000) iface::testing::turnLoop();
    EXPECT_EQ(users.size(), 0);
    EXPECT_FALSE(expiring());
}

}  // namespace
}  // namespace pav
