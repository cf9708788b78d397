// The upcoming events of the groups over a fed pipe and the calendar invocations as the recording
// invoke manager keeps them: the query and the PPS texts decoded back, a group URI with the
// characters those encodings use, and an occurrence's start in the device's local time.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GroupEventsManager.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QUrlQuery>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace pav {
namespace {

const QString group = "tuqpim://group/1";
// What a query or a PPS text must carry through.
const QString oddGroup = "tuqpim://group/1&calendars=2%41+b c:d\\n";

// The process's time zone while it lives.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : m_previous(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_had;
};

class GroupEventsManagerTest : public ::testing::Test {
protected:
    GroupEventsManagerTest() { wm::system::InvokeManager::reset(); }
    ~GroupEventsManagerTest() override { wm::system::InvokeManager::reset(); }

    static wm::system::InvokeRequest invoked() {
        const QList<wm::system::InvokeRequest> all = wm::system::InvokeManager::invocations();
        EXPECT_EQ(all.size(), 1);
        return all.isEmpty() ? wm::system::InvokeRequest() : all.last();
    }
    static QVariantMap decoded(const wm::system::InvokeRequest& request) {
        bool ok = false;
        const QVariantMap map = wm::PpsObject::decode(request.data(), &ok);
        EXPECT_TRUE(ok) << request.data().constData();
        return map;
    }

    test::ListPipe m_pipe;
    GroupEventsManager m_manager{m_pipe.lists};
};

TEST_F(GroupEventsManagerTest, EventsAreSharedWhileHeldAndReadTheirTimes) {
    m_pipe.takeSent();
    const QString ask = R"({"requestListAll":{"type":"groupEventsUpcoming","id":")" + group + "\"}}";
    {
        const GroupEventsManager::EventList::Handle events = m_manager.events(group);
        EXPECT_EQ(m_manager.events(group), events);
        EXPECT_EQ(m_pipe.takeSent(), QStringList{ask});
        m_pipe.deliver(R"({"listAll":{"type":"groupEventsUpcoming","id":")" + group + "\"}}");
        m_pipe.deliver(R"({"listChunk":{"type":"groupEventsUpcoming","id":")" + group +
                       R"(","last":true,"elements":[{"uri":"17","start":"4102480800","end":"","subject":"Standup",)"
                       R"("recurring":true,"recurrenceId":"4102480800","parentUri":"16"}]}})");
        const GroupEvent event = m_manager.event(group, "17");
        EXPECT_EQ(event.subject(), "Standup");
        EXPECT_EQ(event.start(), 4102480800);
        EXPECT_EQ(event.end(), 0) << "an empty time is none";
        EXPECT_EQ(event.parentUri(), "16");
        EXPECT_TRUE(m_manager.event(group, "18") == GroupEvent());
    }
    const GroupEventsManager::EventList::Handle again = m_manager.events(group);
    EXPECT_TRUE(m_manager.event(group, "17") == GroupEvent()) << "a new list, not answered yet";
    EXPECT_EQ(m_pipe.takeSent(), QStringList{ask});
    m_manager.clearSplatEventUpcoming(group, "17");
    EXPECT_EQ(m_pipe.takeSent(), QStringList{R"({"groupClearSplatEventUpcoming":{"groupUri":")" + group +
                                             R"(","eventUpcomingUri":"17","cookie":"pavOwn"}})"});
}

TEST_F(GroupEventsManagerTest, TheCalendarOpensOnTheGroupsCalendar) {
    for (const QString& uri : {group, oddGroup}) {
        wm::system::InvokeManager::reset();
        openGroupCalendar(*m_manager.invokeManager(), uri);
        const wm::system::InvokeRequest request = invoked();
        EXPECT_EQ(request.target(), "");
        EXPECT_EQ(request.action(), "wm.calendar.OPEN");
        EXPECT_EQ(request.mimeType(), "text/calendar");
        const QUrlQuery query(QString::fromLatin1(request.data()));
        EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 1) << request.data().constData();
        EXPECT_EQ(query.queryItemValue("calendars", QUrl::FullyDecoded), "31-" + uri) << request.data().constData();
    }
    EXPECT_EQ(wm::system::InvokeManager::invocations().size(), 1);
    m_manager.openCalendar(group);
    EXPECT_EQ(QString::fromLatin1(wm::system::InvokeManager::invocations().last().data()),
              "calendars=31-tuqpim%3A%2F%2Fgroup%2F1");
}

TEST_F(GroupEventsManagerTest, AnEventOpensOnItsSeriesAtItsOccurrence) {
    const TimeZone helsinki("Europe/Helsinki");
    GroupEvent single;
    single.editFields().parentUri = "16";
    single.editFields().recurrenceId = 1700000000;
    GroupEvent occurrence = single;
    occurrence.editFields().recurring = true;
    const struct {
        GroupEvent event;
        QVariantMap data;
    } rows[] = {
        {single, {{"accountId", "31"}, {"type", "event"}, {"guid", "16"}}},
        // 22:13:20 UTC is past midnight in Helsinki in November.
        {occurrence, {{"accountId", "31"}, {"type", "event"}, {"guid", "16"}, {"start", "2023-11-15 00:13:20"}}},
    };
    for (const auto& row : rows) {
        wm::system::InvokeManager::reset();
        m_manager.openEvent(row.event);
        const wm::system::InvokeRequest request = invoked();
        EXPECT_EQ(request.target(), "sys.pim.calendar.viewer.ics");
        EXPECT_EQ(request.action(), "wm.action.OPEN");
        EXPECT_EQ(request.mimeType(), "text/calendar");
        EXPECT_EQ(decoded(request), row.data);
    }
}

TEST_F(GroupEventsManagerTest, ANewEventGoesToTheGroupsCalendar) {
    for (const QString& uri : {group, oddGroup}) {
        wm::system::InvokeManager::reset();
        m_manager.addEvent(uri);
        const wm::system::InvokeRequest request = invoked();
        EXPECT_EQ(request.target(), "sys.pim.calendar.viewer.eventcreate");
        EXPECT_EQ(request.action(), "wm.action.CREATE");
        EXPECT_EQ(request.mimeType(), "text/calendar");
        EXPECT_EQ(decoded(request), QVariantMap({{"accountId", "31"}, {"syncId", uri}}));
    }
}

}  // namespace
}  // namespace pav
