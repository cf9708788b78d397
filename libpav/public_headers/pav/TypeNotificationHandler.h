// Who is typing where: the core's "typingNotification" notices kept as one observable set of user
// URIs per conversation. A set with typing activity is held until a "false" empties it; one timer
// for all conversations empties every set when no "true" came for a while. UI thread only.
#ifndef PAV_TYPENOTIFICATIONHANDLER_H
#define PAV_TYPENOTIFICATIONHANDLER_H

#include "iface/JsonReaderAttribute.h"
#include "iface/ObservableSetImpl.h"
#include "iface/WeakReferenceCache.h"
#include "iface/iEqual.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <boost/functional/hash.hpp>

namespace pav {

class TypeNotificationHandler : public QObject {
    Q_OBJECT
public:
    using TypingSet = iface::WritableSet<QString, iface::iEqual<QString>, boost::hash<QString>>;
    using TypingUsers = iface::ObservableSet<QString, iface::ObservableSetImpl<QString>>;

    // Milliseconds after the last "true" until every set is emptied.
    static constexpr int expiryMs = 30000;

    TypeNotificationHandler();

    // The conversation's set, the same object while anyone holds it; new ones start empty.
    TypingUsers typingUsers(const QString& conversationUri);
    // The factory of the sets; the key is not used.
    QExplicitlySharedDataPointer<TypingSet> createTypingSet(const QString& conversationUri);
    // A notice from the core: {"conversationUri", "userUri", "typing"}.
    void onTypingNotification(QObject* receiver, const iface::JsonReaderAttribute& payload);

    // True from a "true" until the sets expire.
    bool expiryRunning() const { return m_timer.isActive(); }

    // Tests: the expiry in milliseconds instead of expiryMs (0: back to it).
    static void setTestExpiry(int ms);

public slots:
    void timerCompleted();

private:
    using SetHandle = iface::ObservableSet<QString, TypingSet>;

    QTimer m_timer;
    // The sets of the conversations with typing activity, kept alive here.
    QMap<QString, SetHandle> m_activeSets;
    iface::WeakReferenceCache<QString, TypingSet> m_typingSets;
};

}  // namespace pav

#endif
