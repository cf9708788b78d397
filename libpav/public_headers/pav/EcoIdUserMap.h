// Which contact has an identity-service account id. Lookups are meant for re-evaluated conditions:
// each records a read of an observable of the asked id, notified whenever the answer for that id
// may change. The tables live only while such an observable is held and are rebuilt from the
// contact list on the next lookup after they were dropped. UI thread only.
#ifndef PAV_ECOIDUSERMAP_H
#define PAV_ECOIDUSERMAP_H

#include "iface/ObservableImpl.h"
#include "iface/ObservableListBase.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/WeakReferenceCache.h"
#include "pav/Contact.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class EcoIdUserMap {
public:
    using Contacts = iface::ObservableList<Contact>;

    explicit EcoIdUserMap(const Contacts& contacts);
    virtual ~EcoIdUserMap();
    EcoIdUserMap(const EcoIdUserMap&) = delete;
    EcoIdUserMap& operator=(const EcoIdUserMap&) = delete;

    // The user URI of the contact with the account id; "" when none has it. The empty id finds
    // nobody.
    QString userUri(const QString& ecoId);
    // 0 a user URI is known; else 2 while some contact is still a placeholder, 1 when none is.
    // The empty id answers 1.
    int lookupStatus(const QString& ecoId);

    // False while the tables are dropped.
    bool valid() const { return !m_invalid; }

private:
    QExplicitlySharedDataPointer<iface::ObservableImpl> createIdObservable(const QString& ecoId);
    void onIdReleased(const QString& ecoId);
    void onContactAdded(int index);
    void onContactUpdated(int index);
    void onContactRemoved(int index);
    void onContactsChanged(const iface::ObservableListBase::Mapper& mapper);
    void rebuild();
    void update(const Contact& contact);
    void invalidate();
    void notifyId(const QString& ecoId);
    // The answer and its status, the id's observable held meanwhile.
    QString prv_lookup(const QString& ecoId, int& status);

    Contacts m_contacts;
    QSharedPointer<iface::ObservableListImplFunctorAdapter> m_listAdapter;
    QHash<QString, QString> m_userByEcoId;
    QHash<QString, QString> m_ecoIdByUser;
    QSet<QString> m_placeholders;
    bool m_invalid = true;
    iface::WeakReferenceCache<QString, iface::ObservableImpl> m_idObservables;
};

}  // namespace pav

#endif
