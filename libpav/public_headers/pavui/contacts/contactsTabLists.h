// The contacts tab's lists, one chain per drop-down choice, each ending searched by the page's key
// and sorted by name ignoring case: the contacts of recent updates (recently updated or recently
// added, each contact once), the available contacts, the members of one category, and all
// contacts under one header per category.
#ifndef PAVUI_CONTACTSPAGEVIEWS_H
#define PAVUI_CONTACTSPAGEVIEWS_H

#include "iface/ObservableMapImpl.h"
#include "pav/Category.h"
#include "pav/RecentUpdate.h"
#include "pavui/SectionList.h"
#include "pavui/contactPickerList.h"

#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace pav {
class ContactManager;
}

namespace pavui {

using RecentUpdateList = iface::ObservableList<pav::RecentUpdate, iface::ObservableListImpl<pav::RecentUpdate>>;
using UriList = iface::ObservableList<QString, iface::ObservableListImpl<QString>>;
using CategoryList = iface::ObservableList<pav::Category, iface::ObservableListImpl<pav::Category>>;
using ContactsByCategory = pav::SectionList<pav::Category, pav::Contact>;

// The fixed choices the recent-update predicate tells apart by index.
enum ContactsFilter { RecentlyUpdatedChoice = 1, RecentlyAddedChoice = 2 };

// About another user than the local one (isMe answers pav::GlobalsManager::Me for it), and for
// choice 1 not a new contact, for choice 2 a new contact ("NewContact" or "NEW_CONTACT"); any
// other choice takes every update.
bool acceptsRecentUpdate(const pav::RecentUpdate& update, int choice, int isMe);
// Not showing itself busy, and with a URI.
bool isAvailableContact(pav::Contact contact);

pav::Contact contactOfRecentUpdate(QSharedPointer<pav::ContactManager> contacts, pav::RecentUpdate update);
// A bound map ("BoundMapImpl") of contactOfRecentUpdate.
iface::ObservableMap<pav::RecentUpdate, pav::Contact> recentUpdateToContactMap(
    QSharedPointer<pav::ContactManager> contacts);

// Searched and sorted by name; the extra predicate, when set, also has to pass.
ContactList searchedContacts(const ContactList& contacts, const ContactSearchKey& key,
                             const ContactSearchAlgorithm& algorithm,
                             const boost::function<bool(pav::Contact)>& extra = {});
// The contacts of the accepted updates, each once, searched and sorted.
ContactList recentUpdateContacts(const RecentUpdateList& updates,
                                 const boost::function<bool(pav::RecentUpdate)>& accepts,
                                 const iface::ObservableMap<pav::RecentUpdate, pav::Contact>& contactOfUpdate,
                                 const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm);
// The available contacts, searched and sorted.
ContactList availableContacts(const ContactList& contacts, const ContactSearchKey& key,
                              const ContactSearchAlgorithm& algorithm);
// The contacts of the URIs (one per URI), searched and sorted.
ContactList contactsOfUris(const UriList& uris, const iface::ObservableMap<QString, pav::Contact>& contactOfUri,
                           const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm);

// A category's members as contacts, before searching.
using CategoryMembers = boost::function<ContactList(int)>;
// The contact manager's members of the category, as a cached list of contacts.
CategoryMembers categoryMembers(QSharedPointer<pav::ContactManager> contacts);
// Category to its members searched and sorted ("ComputedMap"): one list per category id while
// anyone holds it, so that reading a category again gives the same list object.
iface::ObservableMap<pav::Category, ContactList> categoryContactsMap(const CategoryMembers& members,
                                                                     const ContactSearchKey& key,
                                                                     const ContactSearchAlgorithm& algorithm);
// One section per category of the list (empty ones too), headed "pav::Category", each holding the
// category's members searched and sorted; one list per category id while it is in use. A new
// model without parent.
ContactsByCategory* contactsByCategory(const CategoryList& categories, const CategoryMembers& members,
                                       const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm);

}  // namespace pavui

#endif
