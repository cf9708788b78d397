// The upcoming events of the user's groups ("groupEventsUpcoming"), one list per group while
// someone holds it, the request that clears an event's mark, and the invocations of the phone's
// calendar, whose account for the groups is "31". UI thread only.
#ifndef PAV_GROUPEVENTSMANAGER_H
#define PAV_GROUPEVENTSMANAGER_H

#include "iface/WeakReferenceCache.h"
#include "pav/GroupEvent.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/Requests.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class GroupEventsManager : public QObject {
    Q_OBJECT
public:
    using EventList = LiveList<GroupEvent, QString>;

    explicit GroupEventsManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    ~GroupEventsManager() override;

    // Shared while someone holds it.
    EventList::Handle events(const QString& groupUri);
    using QObject::event;
    // A default record when the group's list does not hold it.
    GroupEvent event(const QString& groupUri, const QString& eventUri);
    void clearSplatEvent(const QString& groupUri, const QString& eventUri);
    void clearSplatEventUpcoming(const QString& groupUri, const QString& eventUri) {
        clearSplatEvent(groupUri, eventUri);
    }

    wm::system::InvokeManager* invokeManager() { return &m_invokeManager; }
    void openCalendar(const QString& groupUri);
    void openEvent(const GroupEvent& event);
    void addEvent(const QString& groupUri);

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::WeakReferenceCache<QString, EventList> m_events;
    wm::system::InvokeManager m_invokeManager;
};

// The calendar's view of the group's calendar.
void openGroupCalendar(wm::system::InvokeManager& invokeManager, const QString& groupUri);
// The event's series, at the occurrence of a recurring one.
void openGroupEvent(wm::system::InvokeManager& invokeManager, const GroupEvent& event);
// A new event in the group's calendar.
void createGroupEvent(wm::system::InvokeManager& invokeManager, const QString& groupUri);

}  // namespace pav

#endif
