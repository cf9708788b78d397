// The UI's contact data from the messaging core: the users (list "user") by URI, the user's
// contacts (list "contact"), the categories and their members, and the owners of PINs, as
// observables; and the contact and category requests of the pages. At start it asks once for all
// contacts and holds the users' per-key requests until that reply is in, so that pages opened
// meanwhile cause no look-up per contact. UI thread only.
#ifndef PAV_CONTACTMANAGER_H
#define PAV_CONTACTMANAGER_H

#include "iface/LazyInstance.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableValue.h"
#include "iface/WeakReferenceCache.h"
#include "pav/Category.h"
#include "pav/Contact.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/LiveMap.h"
#include "pav/PinToUser.h"
#include "pav/Requests.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <functional>

namespace pav {

class EcoIdUserMap;
class RequestAllContactsHandler;

class ContactManager : public QObject {
    Q_OBJECT
public:
    using UriList = LiveList<QString, QString>;
    using Users = LiveMap<QString, Contact>;
    using CategoryList = LiveList<Category, int>;
    using Pins = LiveMap<QString, PinToUser>;
    using Contacts = iface::ObservableList<Contact>;
    using Uris = iface::ObservableList<QString>;

    // An all-contacts reply not complete by then ends the cycle as a resynchronisation does.
    static const int allContactsTimeout = 20000;

    // Sends "requestAllContacts" at once.
    explicit ContactManager(QSharedPointer<ListApiMultiplexer> multiplexer,
                            int allContactsTimeoutMs = allContactsTimeout);
    ~ContactManager() override;

    // All contacts in the order of the contact URI list.
    Contacts contacts();
    UriList::Handle contactUris();
    // A new list of the contacts of the URIs.
    Contacts contactsForUris(const Uris& uris);
    // The user's current value; a placeholder carrying the URI until the core sent the record.
    // The empty URI gives an empty contact and asks nothing.
    Contact contact(const QString& uri);
    // 0 loaded, 1 unknown to the core (and for the empty URI), 2 loading.
    int contactLoadState(const QString& uri);
    // 0 the URI is a contact, 1 it is not, 2 the contact list has not come yet.
    int contactPresence(const QString& uri);
    // True until the contact list came and none of its contacts is a placeholder; then false for good.
    bool contactsLoading();

    QSharedPointer<EcoIdUserMap> ecoIdUserMap();
    QString userUriForEcoId(const QString& ecoId);
    // 2 while contacts are loading, else the account-id map's status.
    int ecoIdPresence(const QString& ecoId);

    // "contactRemove"; "ignore" only when set.
    void removeContact(const QString& uri, bool ignore);
    // Only when the contact does not block them already.
    void blockRecentUpdates(const QString& uri);
    void unblockRecentUpdates(const QString& uri);
    // Only when the text is neither the contact's nickname nor its shown name.
    void setNickname(const QString& uri, const QString& nickname);

    // The owner of the PIN (any case) as it loads.
    iface::ObservableValue<PinToUser> userForPin(const QString& pin);
    int pinLookupState(const QString& pin);

    CategoryList::Handle categories();
    // The listed category of the id, else the fallback.
    Category category(int id, const Category& fallback);
    // The URIs of the category's members; one live list per id while somebody holds it.
    UriList::Handle categoryContents(int id);
    // 0 a member, 1 not, 2 the members have not come yet.
    int categoryMembership(int id, const QString& uri);
    void moveContactsToCategory(int newCategoryId, const QStringList& uris);
    // Asks the core to add the category under a new random id (any 32-bit value but 0 and -1 to -4, not
    // listed); answers the id.
    int addCategory(const QString& name);
    void renameCategory(int id, const QString& name);
    void removeCategory(int id);

    // The cookie of the pending "requestAllContacts"; empty when none is pending.
    const QString& allContactsCookie() const { return m_cookie; }
    // The whole reply: the contacts fill the user map and become the contact list; ends the cycle.
    void setAllContacts(const QList<Contact>& contacts);
    // Ends a pending cycle: the user map's requests go out again.
    void finishAllContactsRequest();
    // The reply did not come in time: the cycle ends and the contact list asks for itself.
    void allContactsOverdue();

    Users& users() const { return *m_users; }

private:
    void requestAllContacts();
    UriList::Handle createContactUriList();
    Contacts createContacts();
    CategoryList::Handle createCategoryList();
    UriList::Handle createCategoryContents(int id);
    Pins& pinToUserMap();
    // "requestListChange" of list "user" with one element: the URI and what the function adds.
    void prv_sendUserChange(const QString& uri, const std::function<void(JsonWriter&)>& member);

    QString m_cookie;
    iface::LazyInstance<UriList> m_contactUris;
    Users::Handle m_users;
    Contacts m_contactsHolder;
    iface::LazyInstance<iface::ObservableListImpl<Contact>, Contacts> m_contacts;
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::LazyInstance<CategoryList> m_categories;
    iface::WeakReferenceCache<int, UriList> m_categoryContents;
    QSharedPointer<RequestAllContactsHandler> m_allContactsHandler;
    Pins::Handle m_pins;
    QSharedPointer<EcoIdUserMap> m_ecoIdUserMap;
    bool m_placeholderWatchCreated = false;
    bool m_allLoaded = false;
    iface::ObservableValue<bool> m_placeholderWatch;
    QTimer m_allContactsTimer;
};

}  // namespace pav

#endif
