// The group event list over the whole services bundle, the groups service played by a scripted PPS
// daemon, in two time zones: day headers, time texts, the unread mark, the calendar invocations and
// the mark cleared on leaving.
#include "GroupListsSupport.h"
#include "pav/GroupEvent.h"
#include "pavui/NavigationContext.h"
#include "pavui/groups/DateTimeToDataProviderMap.h"
#include "pavui/groups/GroupEventListItem.h"
#include "pavui/groups/GroupEventListPane.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/LocaleHandler.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QUrlQuery>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace pavui {
namespace {

using pavtest::listsGroupUri;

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

qint64 utc(const char* text) { return QDateTime::fromString(text, Qt::ISODate).toSecsSinceEpoch(); }

QJsonObject eventJson(const char* uri, const char* subject, qint64 start, qint64 end, bool allDay = false,
                      const char* location = "", bool unread = false) {
    return QJsonObject{{"uri", uri},
                       {"subject", subject},
                       {"start", QString::number(start)},
                       {"end", QString::number(end)},
                       {"allDayEvent", allDay},
                       {"location", location},
                       {"isUnread", unread},
                       {"parentUri", QString("guid-") + uri}};
}

pav::GroupEvent event(qint64 start, qint64 end, bool allDay = false) {
    pav::GroupEvent e;
    e.editFields().start = start;
    e.editFields().end = end;
    e.editFields().allDayEvent = allDay;
    return e;
}

class GroupEventListPaneTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
        wm::system::InvokeManager::reset();
        GroupListsFixture::SetUp();
        m_groupList = m_services->groupManager()->groups();
        const QJsonObject group{{"uri", listsGroupUri}, {"name", "Family"}};
        deliver(R"({"listAll":{"type":"group"}})");
        deliver(R"({"listChunk":{"type":"group","last":true,"elements":)" + compact({group}) + "}}");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_services->groupManager()->group(listsGroupUri).uri() != ""; }, 5000));
    }
    void tearDownUi() override {
        m_navigationPane.reset();
        settle();
        m_navigation.reset();
        wm::system::InvokeManager::reset();
        m_groupList.reset();
    }

    GroupEventListPane* push() {
        m_navigationPane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new NavigationContext(m_navigationPane.get()));
        auto callbacks = QSharedPointer<GroupEventListPaneCallbacks>::create();
        callbacks->createGroupBanner = [](SpNavigationContext, QString uri) {
            auto* banner = new wm::rillwork::Container;
            banner->setObjectName("banner " + uri);
            return banner;
        };
        auto* pane =
            new GroupEventListPane(PageContext{m_navigation, m_activity, m_services}, listsGroupUri, callbacks);
        m_navigation->push(pane, true);
        settle();
        return pane;
    }
    void listEvents(const QJsonArray& events) {
        listAll("groupEventsUpcoming", listsGroupUri, events);
        settle();
    }
    // "[header]" and "subject|time|location|unread" rows in order, once the list has that many rows.
    static QStringList rows(GroupEventListPane* pane, int count) {
        (void)QTest::qWaitFor(
            [&] {
                settle();
                return pane->listView()->rows().size() == count;
            },
            5000);
        settle();
        EXPECT_EQ(pane->listView()->verify(), QString());
        QStringList out;
        for (wm::rillwork::VisualNode* row : pane->listView()->rows()) {
            auto* control = qobject_cast<wm::rillwork::CustomControl*>(row);
            if (auto* header = qobject_cast<wm::rillwork::Header*>(control->root())) {
                out << "[" + header->title() + "]";
                continue;
            }
            auto text = [&](const char* name) { return control->findChild<wm::rillwork::Label*>(name)->text(); };
            auto* location = control->findChild<wm::rillwork::Label*>("groupEventLocationTextArea");
            out << text("groupEventNameTextArea") + "|" + text("groupEventTimeTextArea") + "|" +
                       (location->isVisible() ? location->text() : "-") + "|" +
                       (control->findChild<wm::rillwork::ImageView*>("splat")->isVisible() ? "new" : "");
        }
        return out;
    }

    pav::GroupManager::GroupList::Handle m_groupList;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane;
    SpNavigationContext m_navigation;
};

TEST_F(GroupEventListPaneTest, TimeTextsTakeTheirSkeletonFromTheLocalSpan) {
    const struct {
        const char* zone;
        pav::GroupEvent event;
        QString day;
        QString time;
    } cases[] = {
        {"America/New_York", event(utc("2027-03-10T13:00:00Z"), utc("2027-03-10T14:30:00Z")), "Wed, Mar 10, 2027",
         "8:00\u202fAM - 9:30\u202fAM"},
        // 23:00 to 01:00 local ends on the next calendar day: month and day in both.
        {"America/New_York", event(utc("2027-03-11T04:00:00Z"), utc("2027-03-11T06:00:00Z")), "Wed, Mar 10, 2027",
         "Mar 10, 11:00\u202fPM - Mar 11, 1:00\u202fAM"},
        // The same instants in Tokyo lie within one day.
        {"Asia/Tokyo", event(utc("2027-03-11T04:00:00Z"), utc("2027-03-11T06:00:00Z")), "Thu, Mar 11, 2027",
         "1:00\u202fPM - 3:00\u202fPM"},
        {"Asia/Tokyo", event(utc("2027-03-10T13:00:00Z"), utc("2027-03-11T14:30:00Z")), "Wed, Mar 10, 2027",
         "Mar 10, 10:00\u202fPM - Mar 11, 11:30\u202fPM"},
        {"Asia/Tokyo", event(utc("2027-12-30T01:00:00Z"), utc("2028-01-02T01:00:00Z")), "Thu, Dec 30, 2027",
         "Dec 30, 2027, 10:00\u202fAM - Jan 2, 2028, 10:00\u202fAM"},
        // An end before the start: the times alone.
        {"Asia/Tokyo", event(utc("2027-03-10T13:00:00Z"), utc("2027-03-08T13:00:00Z")), "Wed, Mar 10, 2027",
         "10:00\u202fPM - 10:00\u202fPM"},
        // All-day events keep their own date west and east of UTC.
        {"America/New_York", event(utc("2027-03-10T00:00:00Z"), utc("2027-03-11T00:00:00Z"), true), "Wed, Mar 10, 2027",
         "All Day"},
        {"Asia/Tokyo", event(utc("2027-03-10T00:00:00Z"), utc("2027-03-11T00:00:00Z"), true), "Wed, Mar 10, 2027",
         "All Day"},
    };
    for (const auto& c : cases) {
        const TimeZone zone(c.zone);
        SCOPED_TRACE(c.zone + (" " + c.time.toStdString()));
        EXPECT_EQ(DateTimeToDataProviderMap::dayText(c.event), c.day);
        EXPECT_EQ(GroupEventListItem::timeText(c.event), c.time);
    }
}

TEST_F(GroupEventListPaneTest, EventsAreListedUnderTheirDaysInStartOrderInBothZones) {
    const qint64 breakfast = utc("2027-03-10T13:00:00Z");
    const QJsonArray events{
        eventJson("3", "Dinner", utc("2027-03-10T23:00:00Z"), utc("2027-03-11T00:00:00Z"), false, "Home"),
        eventJson("1", "Breakfast", breakfast, breakfast + 3600, false, "", true),
        eventJson("2", "Holiday", utc("2027-03-11T00:00:00Z"), utc("2027-03-12T00:00:00Z"), true, "Beach")};
    {
        const TimeZone zone("America/New_York");
        GroupEventListPane* pane = push();
        EXPECT_TRUE(pane->page()->findChild<wm::rillwork::Control*>("tapToStartContainer")->isVisible());
        EXPECT_TRUE(pane->page()->findChild<wm::rillwork::Container*>("banner " + listsGroupUri));
        listEvents(events);
        EXPECT_FALSE(pane->page()->findChild<wm::rillwork::Control*>("tapToStartContainer")->isVisible());
        EXPECT_EQ(rows(pane, 5), QStringList({"[Wed, Mar 10, 2027]", "Breakfast|8:00\u202fAM - 9:00\u202fAM|-|new",
                                              "Dinner|6:00\u202fPM - 7:00\u202fPM|Home|", "[Thu, Mar 11, 2027]",
                                              "Holiday|All Day|Beach|"}));
        m_navigation->performPop(pane);
        settle();
    }
    {
        const TimeZone zone("Asia/Tokyo");
        GroupEventListPane* pane = push();
        listEvents(events);
        EXPECT_EQ(rows(pane, 5), QStringList({"[Wed, Mar 10, 2027]", "Breakfast|10:00\u202fPM - 11:00\u202fPM|-|new",
                                              "[Thu, Mar 11, 2027]", "Dinner|8:00\u202fAM - 9:00\u202fAM|Home|",
                                              "Holiday|All Day|Beach|"}));
    }
}

TEST_F(GroupEventListPaneTest, ATapClearsTheMarkAndOpensTheEventTheActionsOpenTheCalendar) {
    const TimeZone zone("America/New_York");
    const qint64 start = utc("2027-03-10T13:00:00Z");
    GroupEventListPane* pane = push();
    listEvents({eventJson("1", "Breakfast", start, start + 3600, false, "", true)});
    ASSERT_EQ(rows(pane, 2).value(1), "Breakfast|8:00\u202fAM - 9:00\u202fAM|-|new");
    sent();

    pane->listView()->trigger({0});
    EXPECT_TRUE(sent().isEmpty()) << "a header does nothing";
    EXPECT_TRUE(wm::system::InvokeManager::invocations().isEmpty());

    pane->listView()->select({0, 0});
    pane->listView()->trigger({0, 0});
    EXPECT_TRUE(pane->listView()->selectionList().isEmpty());
    const QList<Request> cleared = sent();
    ASSERT_EQ(cleared.size(), 1);
    EXPECT_EQ(cleared[0].first, "groupClearSplatEventUpcoming");
    EXPECT_EQ(cleared[0].second.value("groupUri").toString(), listsGroupUri);
    EXPECT_EQ(cleared[0].second.value("eventUpcomingUri").toString(), "1");
    listChange("groupEventsUpcoming", listsGroupUri, {QJsonObject{{"uri", "1"}, {"isUnread", false}}});
    EXPECT_EQ(rows(pane, 2).value(1), "Breakfast|8:00\u202fAM - 9:00\u202fAM|-|");

    pane->page()->findChild<wm::rillwork::ActionItem*>("openCalendarAction")->trigger();
    pane->page()->findChild<wm::rillwork::ActionItem*>("addEventAction")->trigger();
    const QList<wm::system::InvokeRequest> invoked = wm::system::InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 3);
    EXPECT_EQ(invoked[0].target(), "sys.pim.calendar.viewer.ics");
    EXPECT_EQ(wm::PpsObject::decode(invoked[0].data()).value("guid").toString(), "guid-1");
    EXPECT_EQ(invoked[1].action(), "wm.calendar.OPEN");
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(invoked[1].data())).queryItemValue("calendars", QUrl::FullyDecoded),
              "31-" + listsGroupUri);
    EXPECT_EQ(invoked[2].target(), "sys.pim.calendar.viewer.eventcreate");
    EXPECT_EQ(wm::PpsObject::decode(invoked[2].data()).value("syncId").toString(), listsGroupUri);

    m_navigation->performPop(pane);
    settle();
    const QList<Request> left = sent();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].first, "groupClearSplatGroup");
    EXPECT_EQ(left[0].second.value("splat").toString(), "Calendar");
    EXPECT_EQ(left[0].second.value("groupUri").toString(), listsGroupUri);
}

TEST_F(GroupEventListPaneTest, RebuildsReplaceTheModelWithoutGrowth) {
    const TimeZone zone("Asia/Tokyo");
    const qint64 start = utc("2027-03-10T13:00:00Z");
    GroupEventListPane* pane = push();
    listEvents({eventJson("1", "Breakfast", start, start + 3600)});
    ASSERT_EQ(rows(pane, 2).size(), 2);
    auto live = [&] { return pane->findChildren<QObject*>().size() + pane->page()->findChildren<QObject*>().size(); };
    QPointer<GroupEventListPane::Model> first = pane->dataModel();
    int before = -1;
    for (int i = 0; i < 4; ++i) {
        listChange("groupEventsUpcoming", listsGroupUri,
                   {QJsonObject{{"uri", "1"}, {"subject", QString("Breakfast %1").arg(i)}}});
        ASSERT_EQ(rows(pane, 2).value(1).section('|', 0, 0), QString("Breakfast %1").arg(i));
        if (i == 1) before = live();
    }
    EXPECT_TRUE(first.isNull()) << "a replaced model is deleted";
    EXPECT_EQ(live(), before);
}

TEST_F(GroupEventListPaneTest, AMissingBannerFactoryFailsTheConstruction) {
    m_navigationPane = std::make_unique<wm::rillwork::NavigationPane>();
    m_navigation.reset(new NavigationContext(m_navigationPane.get()));
    EXPECT_THROW(GroupEventListPane(PageContext{m_navigation, m_activity, m_services}, listsGroupUri,
                                    QSharedPointer<GroupEventListPaneCallbacks>::create()),
                 std::bad_function_call);
}

}  // namespace
}  // namespace pavui
