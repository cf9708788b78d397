#include "pavui/contacts/contactsTabLists.h"

#include "iface/CachedObservableList.h"
#include "iface/ComputedMap.h"
#include "iface/FilteredList.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/MapUtil.h"
#include "iface/Search.h"
#include "iface/UniqueElementsList.h"
#include "iface/WeakReferenceCache.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pavui/comparators.h"

#include <boost/bind/bind.hpp>

namespace pavui {
namespace {

bool prv_isNewContactUpdate(const QString& type) {
    return type == QLatin1String("NewContact") || type == QLatin1String("NEW_CONTACT");
}

// The searched members of each category, one list per id while something holds it; equal values
// are the same list object.
class CategoryToObservableListMap : public iface::ComputedMap<pav::Category, ContactList, iface::iEqual<ContactList>> {
public:
    CategoryToObservableListMap(CategoryMembers members, const ContactSearchKey& key,
                                const ContactSearchAlgorithm& algorithm)
        : m_members(std::move(members)),
          m_cache(boost::bind(&CategoryToObservableListMap::createContactList, this, boost::placeholders::_1)),
          m_key(key),
          m_algorithm(algorithm) {}

    ContactList value(const pav::Category& category) override {
        return ContactList(static_cast<iface::ObservableListImpl<pav::Contact>*>(m_cache.get(category.id()).data()));
    }

    QExplicitlySharedDataPointer<iface::ObservableListBase> createContactList(int id) const {
        const ContactList searched = searchedContacts(m_members(id), m_key, m_algorithm);
        return QExplicitlySharedDataPointer<iface::ObservableListBase>(searched.data());
    }

private:
    CategoryMembers m_members;
    iface::WeakReferenceCache<int, iface::ObservableListBase> m_cache;
    ContactSearchKey m_key;
    ContactSearchAlgorithm m_algorithm;
};

}  // namespace

bool acceptsRecentUpdate(const pav::RecentUpdate& update, int choice, int isMe) {
    if (isMe == pav::GlobalsManager::Me) return false;
    if (choice == RecentlyUpdatedChoice) return !prv_isNewContactUpdate(update.type());
    if (choice == RecentlyAddedChoice) return prv_isNewContactUpdate(update.type());
    return true;
}

bool isAvailableContact(pav::Contact contact) { return !contact.showBusy() && !contact.uri().isEmpty(); }

pav::Contact contactOfRecentUpdate(QSharedPointer<pav::ContactManager> contacts, pav::RecentUpdate update) {
    return contacts->contact(update.userUri());
}

iface::ObservableMap<pav::RecentUpdate, pav::Contact> recentUpdateToContactMap(
    QSharedPointer<pav::ContactManager> contacts) {
    return iface::MapUtil::bindMap<pav::RecentUpdate, pav::Contact>(
        boost::bind(contactOfRecentUpdate, contacts, boost::placeholders::_1));
}

ContactList searchedContacts(const ContactList& contacts, const ContactSearchKey& key,
                             const ContactSearchAlgorithm& algorithm,
                             const boost::function<bool(pav::Contact)>& extra) {
    if (!extra) return iface::makeSearchList(contacts, key, algorithm, contactLessThan);
    return iface::makeSearchList(contacts, key, algorithm, extra, contactLessThan);
}

ContactList recentUpdateContacts(const RecentUpdateList& updates,
                                 const boost::function<bool(pav::RecentUpdate)>& accepts,
                                 const iface::ObservableMap<pav::RecentUpdate, pav::Contact>& contactOfUpdate,
                                 const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm) {
    const RecentUpdateList accepted = iface::filter<pav::RecentUpdate>(updates, accepts);
    const ContactList contacts =
        iface::LazyTransformedObservableListImpl<pav::RecentUpdate, pav::Contact>::create(accepted, contactOfUpdate);
    return searchedContacts(iface::UniqueElementsList<pav::Contact>::create(contacts), key, algorithm);
}

ContactList availableContacts(const ContactList& contacts, const ContactSearchKey& key,
                              const ContactSearchAlgorithm& algorithm) {
    return searchedContacts(contacts, key, algorithm, isAvailableContact);
}

ContactList contactsOfUris(const UriList& uris, const iface::ObservableMap<QString, pav::Contact>& contactOfUri,
                           const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm) {
    return searchedContacts(iface::LazyTransformedObservableListImpl<QString, pav::Contact>::create(uris, contactOfUri),
                            key, algorithm);
}

CategoryMembers categoryMembers(QSharedPointer<pav::ContactManager> contacts) {
    return [contacts](int id) {
        const UriList uris(contacts->categoryContents(id).data());
        return ContactList(iface::CachedObservableList<pav::Contact>::create(contacts->contactsForUris(uris)));
    };
}

iface::ObservableMap<pav::Category, ContactList> categoryContactsMap(const CategoryMembers& members,
                                                                     const ContactSearchKey& key,
                                                                     const ContactSearchAlgorithm& algorithm) {
    return iface::ObservableMap<pav::Category, ContactList>(new CategoryToObservableListMap(members, key, algorithm),
                                                            QStringLiteral(""));
}

ContactsByCategory* contactsByCategory(const CategoryList& categories, const CategoryMembers& members,
                                       const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm) {
    return ContactsByCategory::create(
        categories, categoryContactsMap(members, key, algorithm), false,
        iface::MapUtil::constantMap<pav::Category, QString>(QStringLiteral("pav::Category")));
}

}  // namespace pavui
