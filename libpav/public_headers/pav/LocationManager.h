// The places shared and received in chats, mirrored from the core's list "location" while someone
// holds the list. Sharing stores the place in the core's list under an id the UI makes up (its
// "uiId") and asks the core to send the place with that id.
#ifndef PAV_LOCATIONMANAGER_H
#define PAV_LOCATIONMANAGER_H

#include "iface/LazyInstance.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/Location.h"
#include "pav/Requests.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace pav {

class LocationManager : public QObject {
    Q_OBJECT
public:
    using List = LiveList<Location, QString>;

    explicit LocationManager(QSharedPointer<ListApiMultiplexer> multiplexer);

    // The list while a handle keeps it; else a new one that asks for the whole list.
    List::Handle locations();
    // The listed location of the id; a default location when none is (yet).
    Location location(const QString& id);
    // "requestListAdd" of the place under a new random uiId, which it returns.
    QString addLocation(const Location& location);
    // "locationSend" of the uiId to the users.
    void sendLocation(const QStringList& userUris, const QString& uiId);
    // addLocation, then sendLocation with its uiId.
    void shareLocation(const QStringList& userUris, const Location& location);

    List::Handle createLocationList();

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::LazyInstance<List> m_locations;
};

}  // namespace pav

#endif
