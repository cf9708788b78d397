// The recent-update manager over a pipe that keeps what is sent: the list asked for on first use
// and after a resynchronisation, and the read mark sent only while an update it marks is unread.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/RecentUpdateManager.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

const QString requestAll = R"({"requestListAll":{"type":"recentUpdate"}})";

class RecentUpdateManagerTest : public ::testing::Test {
protected:
    void deliverList(const QString& elements) {
        m_pipe.deliver(R"({"listAll":{"type":"recentUpdate"}})");
        m_pipe.deliver(QString(R"({"listChunk":{"type":"recentUpdate","elements":[%1],"last":true}})").arg(elements));
    }

    test::ListPipe m_pipe;
    RecentUpdateManager m_manager{m_pipe.lists};
};

TEST_F(RecentUpdateManagerTest, TheListIsAskedForOnFirstUseAndLoadsUntilItArrives) {
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    const RecentUpdateManager::List::Handle list = m_manager.recentUpdates();
    EXPECT_TRUE(m_manager.isLoading());
    EXPECT_EQ(m_pipe.takeSent(), QStringList({requestAll}));
    deliverList("");
    EXPECT_FALSE(m_manager.isLoading());
    m_pipe.resynch();
    EXPECT_TRUE(m_manager.isLoading());
    EXPECT_EQ(m_pipe.takeSent(), QStringList({requestAll}));
    deliverList(R"({"id":"1","read":false,"timestamp":"9223372036854775807"})");
    EXPECT_FALSE(m_manager.isLoading());
    EXPECT_EQ(list->at(0).timestamp(), Q_INT64_C(9223372036854775807));
}

TEST_F(RecentUpdateManagerTest, TheReadMarkGoesWhenAnUpdateUpToTheIdIsUnread) {
    const RecentUpdateManager::List::Handle list = m_manager.recentUpdates();
    m_pipe.takeSent();
    m_manager.markRecentUpdatesRead("1");
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    const struct {
        const char* elements;
        const char* id;
        bool sent;
    } cases[] = {
        {R"({"id":"1","read":false},{"id":"2","read":true})", "77", true},
        {R"({"id":"1","read":true},{"id":"2","read":false})", "77", true},
        {R"({"id":"2"})", "77", true},
        {R"({"id":"1","read":true},{"id":"2","read":true})", "77", false},
        {R"({"id":"80","read":false})", "77", false},
        {R"({"id":"9","read":true},{"id":"10","read":false})", "10", true},
        {R"({"id":"9","read":true},{"id":"10","read":false})", "9", false},
        {R"({"id":"80","read":false})", "last", true},
        {"", "77", false},
    };
    for (const auto& c : cases) {
        deliverList(c.elements);
        m_manager.markRecentUpdatesRead(c.id);
        const QString sent = QString(R"({"markRecentUpdatesRead":{"id":"%1"}})").arg(c.id);
        EXPECT_EQ(m_pipe.takeSent(), c.sent ? QStringList({sent}) : QStringList()) << c.elements << " " << c.id;
    }
}

}  // namespace
}  // namespace pav
