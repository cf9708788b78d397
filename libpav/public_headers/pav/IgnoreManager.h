// The users whose invitations and messages are ignored, mirrored from the core's list "ignore"
// while someone holds the list. Users are put on the list by the core only; taking one off is a
// request whose result arrives with the core's list change.
#ifndef PAV_IGNOREMANAGER_H
#define PAV_IGNOREMANAGER_H

#include "iface/LazyInstance.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class IgnoreManager {
public:
    // The ignored users' URIs.
    using List = LiveList<QString, QString>;

    explicit IgnoreManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    virtual ~IgnoreManager();
    // Its list's factory is bound to this instance.
    IgnoreManager(const IgnoreManager&) = delete;
    IgnoreManager& operator=(const IgnoreManager&) = delete;

    // The list while a handle keeps it; else a new one that asks for the whole list.
    List::Handle ignoredUsers();
    // Tracked: true until the core's first whole list arrived.
    bool isLoading();
    // Tracked: false while loading; then whether the list holds exactly this URI.
    bool isIgnored(const QString& userUri);
    // "requestListRemove" of {"uri": userUri}, sent whether or not the URI is listed.
    void unignore(const QString& userUri);

    List::Handle createIgnoreList();

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    iface::LazyInstance<List> m_ignoredUsers;
};

}  // namespace pav

#endif
