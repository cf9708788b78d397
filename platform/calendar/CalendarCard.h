// The phone's calendar as the invocations of a group's calendar meet it: its event card for a new
// event ("sys.pim.calendar.viewer.eventcreate", "wm.action.CREATE", the calendar named by its
// "syncId") and for an event opened ("sys.pim.calendar.viewer.ics", "wm.action.OPEN", the event
// named by its "guid"), both of the groups' account "31", and the calendar itself opened on a
// group's calendar ("wm.calendar.OPEN" with no target, "calendars=31-GROUP"): its events listed,
// each opening its card. What the user saves or deletes there goes to the groups service, which
// keeps those calendars. One card at a time: a new invocation closes the open one. Other
// invocations of the targets (another account, a file to view) open nothing.
#ifndef WM_CALENDAR_CALENDARCARD_H
#define WM_CALENDAR_CALENDARCARD_H

#include "platform/calendar/EventComposer.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

namespace wm::system {
class InvokeRequest;
}

namespace wm::calendar {

class GroupCalendarLink;

class CalendarCard : public QObject {
    Q_OBJECT
public:
    static constexpr char const* createTarget = "sys.pim.calendar.viewer.eventcreate";
    static constexpr char const* viewTarget = "sys.pim.calendar.viewer.ics";
    static constexpr char const* groupsAccount = "31";
    static constexpr char const* openAction = "wm.calendar.OPEN";

    // Serves the targets through the invoke manager while it lives; the link is its own.
    explicit CalendarCard(GroupCalendarLink* link = nullptr, QObject* parent = nullptr);
    ~CalendarCard() override;

    // Opens the card the request asks for; false when it is none of the calendar's.
    bool take(wm::system::InvokeRequest const& request);
    // The card open now, or null.
    EventComposer* composer() const { return m_composer; }

private:
    void prv_create(QString const& groupUri);
    void prv_edit(QString const& groupUri, QVariantMap const& event);
    void prv_missing();
    void prv_showCalendar(QString const& groupUri, QVariantList const& events);
    void prv_closeCards();
    EventComposer* prv_open(EventComposer::Event const& event, bool editing);

    GroupCalendarLink* m_link;
    QPointer<EventComposer> m_composer;
    // The card of an event that is not there (any more), or of a group's calendar.
    QPointer<QObject> m_notice;
};

}  // namespace wm::calendar

#endif
