// The ignore list manager over a multiplexer whose pipe keeps what is sent: any first query asks
// for the list, a computed value on one URI turns true once the core's list holds it exactly, and
// taking a user off is a request that leaves the list to the core's answer.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/IgnoreManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace pav {
namespace {

const QString requestAll = R"({"requestListAll":{"type":"ignore"}})";
const QString listed = R"({"listChunk":{"type":"ignore","elements":[{"uri":"pavpim://user/id/7"},)"
                       R"({"uri":"pavpim://user/pin/2a3b4c5d"}],"last":true}})";

class IgnoreManagerTest : public ::testing::Test {
protected:
    void deliverList() {
        m_pipe.deliver(R"({"listAll":{"type":"ignore"}})");
        m_pipe.deliver(listed);
    }

    test::ListPipe m_pipe;
    IgnoreManager m_manager{m_pipe.lists};
};

TEST_F(IgnoreManagerTest, EveryQueryAsksForTheListOnFirstUseAndAgainOnceReleased) {
    // The reads of a computed value hold the list.
    struct Case {
        const char* what;
        std::function<void(IgnoreManager&)> query;
    };
    const Case cases[] = {
        {"isLoading", [](IgnoreManager& m) { EXPECT_TRUE(m.isLoading()); }},
        {"isIgnored", [](IgnoreManager& m) { EXPECT_FALSE(m.isIgnored("pavpim://user/id/7")); }},
    };
    for (const Case& c : cases) {
        test::ListPipe pipe;
        IgnoreManager manager(pipe.lists);
        QSharedPointer<iface::ReadSet> reads = iface::ObservableTracker::track([&] { c.query(manager); });
        ASSERT_EQ(reads->size(), 1) << c.what;
        EXPECT_EQ(reads->begin()->data(), manager.ignoredUsers().data()) << c.what;
        EXPECT_EQ(pipe.takeSent(), QStringList({requestAll})) << c.what;
        reads = iface::ObservableTracker::track([&] { c.query(manager); });
        EXPECT_EQ(pipe.takeSent(), QStringList()) << c.what;
        reads.reset();
        reads = iface::ObservableTracker::track([&] { c.query(manager); });
        EXPECT_EQ(pipe.takeSent(), QStringList({requestAll})) << c.what;
    }

    IgnoreManager::List::Handle list = m_manager.ignoredUsers();
    EXPECT_EQ(m_manager.ignoredUsers(), list);
    EXPECT_TRUE(m_manager.isLoading());
    EXPECT_FALSE(m_manager.isIgnored("pavpim://user/id/7"));
    EXPECT_EQ(m_pipe.takeSent(), QStringList({requestAll}));
    deliverList();
    EXPECT_FALSE(m_manager.isLoading());
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0), "pavpim://user/id/7");
    EXPECT_EQ(list->at(1), "pavpim://user/pin/2a3b4c5d");
    // Looked up outside any computation, the list stays with the manager.
    list.reset();
    list = m_manager.ignoredUsers();
    EXPECT_FALSE(m_manager.isLoading());
    EXPECT_TRUE(m_manager.isIgnored("pavpim://user/id/7"));
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
}

TEST_F(IgnoreManagerTest, AComputedValueTurnsTrueOnceTheListHoldsTheUriExactly) {
    QList<bool> seen;
    QList<bool> otherCase;
    auto reader = iface::ObservableMonitor::createShared(
        [&] {
            seen << m_manager.isIgnored("pavpim://user/pin/2a3b4c5d");
            otherCase << m_manager.isIgnored("pavpim://user/pin/2A3B4C5D");
        },
        "ignored", true);
    iface::testing::turnLoop();
    EXPECT_EQ(seen, QList<bool>({false}));
    // The monitor's reads keep the list: one request.
    EXPECT_EQ(m_pipe.takeSent(), QStringList({requestAll}));
    deliverList();
    iface::testing::turnLoop();
    EXPECT_EQ(seen.last(), true);
    EXPECT_EQ(otherCase.last(), false);
    EXPECT_FALSE(m_manager.isIgnored("pavpim://user/id/8"));
    EXPECT_FALSE(m_manager.isIgnored(""));
    EXPECT_EQ(m_pipe.takeSent(), QStringList());

    m_pipe.deliver(R"({"listRemove":{"type":"ignore","elements":[{"uri":"pavpim://user/pin/2a3b4c5d"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(seen.last(), false);
    m_pipe.deliver(R"({"listAdd":{"type":"ignore","elements":[{"uri":"pavpim://user/pin/2a3b4c5d"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(seen.last(), true);
}

TEST_F(IgnoreManagerTest, UnignoreSendsTheRequestAndLeavesTheListToTheCore) {
    const IgnoreManager::List::Handle list = m_manager.ignoredUsers();
    deliverList();
    m_pipe.takeSent();
    struct Case {
        QString uri;
        QString sent;
    } const cases[] = {
        {"pavpim://user/id/7", R"({"requestListRemove":{"elements":[{"uri":"pavpim://user/id/7"}],"type":"ignore"}})"},
        {"pavpim://user/id/99",
         R"({"requestListRemove":{"elements":[{"uri":"pavpim://user/id/99"}],"type":"ignore"}})"},
        {R"(a"},{"uri":"b\)", R"({"requestListRemove":{"elements":[{"uri":"a\"},{\"uri\":\"b\\"}],"type":"ignore"}})"},
    };
    for (const Case& c : cases) {
        m_manager.unignore(c.uri);
        EXPECT_EQ(m_pipe.takeSent(), QStringList({c.sent})) << c.uri.toStdString();
    }
    EXPECT_TRUE(m_manager.isIgnored("pavpim://user/id/7"));
    m_pipe.deliver(R"({"listRemove":{"type":"ignore","elements":[{"uri":"pavpim://user/id/7"}]}})");
    EXPECT_FALSE(m_manager.isIgnored("pavpim://user/id/7"));
    EXPECT_EQ(list->size(), 1);
}

TEST_F(IgnoreManagerTest, UnignoreWithoutTheListAsksForNothingElse) {
    m_manager.unignore("pavpim://user/id/7");
    EXPECT_EQ(m_pipe.takeSent(),
              QStringList({R"({"requestListRemove":{"elements":[{"uri":"pavpim://user/id/7"}],"type":"ignore"}})"}));
}

}  // namespace
}  // namespace pav
