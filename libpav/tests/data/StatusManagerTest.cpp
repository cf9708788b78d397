// The status manager over a multiplexer whose pipe keeps what is sent: the list asked for on first
// use and again once every handle was dropped, the three requests on the wire, the lookups before
// and after the core's list.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/StatusManager.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

const char* const statusList = R"({"listChunk":{"type":"status","elements":[)"
                               R"({"id":1,"status":"Available","showBusy":false,"readOnly":true},)"
                               R"({"id":2,"status":"Busy","showBusy":true,"readOnly":true},)"
                               R"({"id":7,"status":"At the gym","showBusy":true,"readOnly":false}],"last":true}})";

class StatusManagerTest : public ::testing::Test {
protected:
    // The manager's list, holding the core's three entries.
    StatusManager::List::Handle listed() {
        StatusManager::List::Handle list = m_manager.statuses();
        m_pipe.deliver(R"({"listAll":{"type":"status"}})");
        m_pipe.deliver(statusList);
        EXPECT_FALSE(list->isLoading());
        m_pipe.takeSent();
        return list;
    }

    test::ListPipe m_pipe;
    StatusManager m_manager{m_pipe.lists};
};

TEST_F(StatusManagerTest, TheListIsAskedForOnFirstUseAndAgainAfterEveryHandleWentAway) {
    StatusManager::List::Handle list = m_manager.statuses();
    EXPECT_EQ(m_manager.statuses(), list);
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"status"}})"}));
    EXPECT_TRUE(list->isLoading());
    const StatusType before = m_manager.status(7, -1);
    EXPECT_EQ(before.id(), -1);
    EXPECT_EQ(before.status(), "");
    EXPECT_FALSE(before.showBusy());

    m_pipe.deliver(R"({"listAll":{"type":"status"}})");
    m_pipe.deliver(statusList);
    EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(m_manager.status(7, -1), StatusType(7, true, false, "At the gym"));
    EXPECT_EQ(m_manager.status(8, -1).id(), -1);
    EXPECT_EQ(list->at(3), StatusType());
    EXPECT_EQ(m_pipe.takeSent(), QStringList());

    list.reset();
    list = m_manager.statuses();
    EXPECT_TRUE(list->isLoading());
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"status"}})"}));
}

TEST_F(StatusManagerTest, AddChangeAndRemoveGoOnTheWireAndLeaveTheListToTheCore) {
    const StatusManager::List::Handle list = listed();
    struct Case {
        const char* what;
        std::function<void()> request;
        QString sent;
    };
    const Case cases[] = {
        {"add", [&] { m_manager.addStatus(StatusType(0, true, false, "Out \"now\"")); },
         R"({"requestListAdd":{"elements":[{"id":0,"status":"Out \"now\"","showBusy":true,"readOnly":false}],"type":"status"}})"},
        {"only the read-only flag", [&] { m_manager.changeStatus(StatusType(7, true, true, "At the gym")); },
         R"({"requestListChange":{"elements":[{"id":7}],"type":"status"}})"},
        {"text and busy flag", [&] { m_manager.changeStatus(StatusType(7, false, false, "Lunch")); },
         R"({"requestListChange":{"elements":[{"id":7,"status":"Lunch","showBusy":false}],"type":"status"}})"},
        {"an entry not listed: against a default entry",
         [&] { m_manager.changeStatus(StatusType(9, false, true, "X")); },
         R"({"requestListChange":{"elements":[{"id":9,"status":"X"}],"type":"status"}})"},
        {"remove", [&] { m_manager.removeStatus(7); },
         R"({"requestListRemove":{"elements":[{"id":7}],"type":"status"}})"},
    };
    for (const Case& c : cases) {
        c.request();
        EXPECT_EQ(m_pipe.takeSent(), QStringList({c.sent})) << c.what;
    }
    EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(m_manager.status(7, -1).status(), "At the gym");

    // The core's answers change the list.
    m_pipe.deliver(R"({"listChange":{"type":"status","elements":[{"id":7,"status":"Lunch"}]}})");
    EXPECT_EQ(m_manager.status(7, -1), StatusType(7, true, false, "Lunch"));
    m_pipe.deliver(R"({"listRemove":{"type":"status","elements":[{"id":7}]}})");
    EXPECT_EQ(m_manager.status(7, -1).id(), -1);
}

}  // namespace
}  // namespace pav
