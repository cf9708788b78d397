// The groups service's global variables (its list "global"), each asked for the first time it is
// read: readiness, the user's own group contact URI, the limits, and the marks and counts of unseen
// group news, with the three requests that clear the tab marks. UI thread only.
#ifndef PAV_GROUPGLOBALSMANAGER_H
#define PAV_GROUPGLOBALSMANAGER_H

#include "pav/GlobalVar.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveMap.h"
#include "pav/Requests.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace pav {

class GroupGlobalsManager : public QObject {
    Q_OBJECT
public:
    using Map = LiveMap<QString, GlobalVar>;

    explicit GroupGlobalsManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    ~GroupGlobalsManager() override;

    // Tracked reads; a variable not received yet reads as false, 0, empty.
    bool serviceReady() const;
    QString selfUri() const;
    int maxGroupsAllowed() const;
    int maxGroupMembersPerGroup() const;
    // KiB.
    int maxPictureShareSize() const;
    QVariantMap unseenUpdates() const;
    int inviteCount() const;
    bool hasInvites() const;
    int updatesCount() const;

    // Each sent only while its mark is set.
    void clearInvitesSplat();
    void clearUpdatesSplat();
    void clearChatsSplat();

    Map::Handle globals() const { return m_globals; }

private:
    QVariant prv_value(const char* name) const;

    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    Map::Handle m_globals;
    mutable QMap<QString, iface::ObservableValue<GlobalVar>> m_held;
};

}  // namespace pav

#endif
