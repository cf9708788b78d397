// What the core announces beyond its lists: the conversations that got a message, the go-away that
// holds until the pipe opens again, and the reopening itself.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/CoreNotices.h"
#include "pav/JsonPipe.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

namespace pav {
namespace {

class CoreNoticesTest : public ::testing::Test {
protected:
    CoreNoticesTest() {
        QObject::connect(&m_notices, &CoreNotices::messageArrived, [this](QString uri) { arrived << uri; });
        QObject::connect(&m_notices, &CoreNotices::reopened,
                         [this] { reopenedWhileGone << m_notices.goneAway().get(); });
    }

    test::ListPipe m_pipe;
    CoreNotices m_notices{m_pipe.lists->pipe()};
    QStringList arrived;
    QList<bool> reopenedWhileGone;
};

TEST_F(CoreNoticesTest, OnlyAMessageAddedToAConversationArrives) {
    const struct {
        const char* listAdd;
        QStringList arrived;
    } rows[] = {
        {R"({"type":"message","id":"pavpim://conversation/a","elements":[{}]})", {"pavpim://conversation/a"}},
        {R"({"type":"message","id":"pavpim://conversation/b"})", {"pavpim://conversation/b"}},
        {R"({"type":"conversation","id":"pavpim://conversation/a","elements":[{}]})", {}},
        {R"({"id":"pavpim://conversation/a"})", {}},
        {R"({"type":7,"id":"pavpim://conversation/a"})", {}},
    };
    for (const auto& row : rows) {
        m_pipe.deliver(QStringLiteral(R"({"listAdd":%1})").arg(QString::fromUtf8(row.listAdd)));
        EXPECT_EQ(arrived, row.arrived) << row.listAdd;
        arrived.clear();
    }
    // Another message of the list family is no arrival.
    m_pipe.deliver(R"({"listChange":{"type":"message","id":"pavpim://conversation/a","elements":[{}]}})");
    EXPECT_EQ(arrived, QStringList());
}

TEST_F(CoreNoticesTest, AGoAwayHoldsUntilThePipeOpensAgain) {
    int runs = 0;
    bool seen = true;
    const auto monitor = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            seen = m_notices.goneAway().get();
        },
        QString(), true);
    iface::testing::turnLoop();
    EXPECT_FALSE(seen);
    m_pipe.deliver(R"({"goAway":{}})");
    iface::testing::turnLoop();
    EXPECT_TRUE(seen);
    const int afterGoAway = runs;
    // Other messages, a second go-away: still gone, nothing to run again.
    m_pipe.deliver(R"({"listAdd":{"type":"message","id":"pavpim://conversation/a"}})");
    m_pipe.deliver(R"({"goAway":{}})");
    iface::testing::turnLoop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(runs, afterGoAway);
    m_pipe.resynch();
    iface::testing::turnLoop();
    EXPECT_FALSE(seen);
    // The reopening is told while the go-away still holds, so that its listeners forget first.
    EXPECT_EQ(reopenedWhileGone, QList<bool>({true}));
}

TEST_F(CoreNoticesTest, AReopeningWithoutAGoAwayIsToldToo) {
    m_pipe.resynch();
    m_pipe.resynch();
    EXPECT_EQ(reopenedWhileGone, QList<bool>({false, false}));
    EXPECT_FALSE(m_notices.goneAway().get());
}

}  // namespace
}  // namespace pav
