// The device address book: an in-memory fake, safe to use from pool threads. Tests seed it
// (seed(), loadFixture()) and change it (addContact(), updateContact(), removeContact()); each
// change is announced on every service. A process whose $ZEL_DEVICE_CONTACTS names a fixture file
// starts with those contacts (its first service loads them). Nothing reaches a real address book.
#ifndef WM_PIM_CONTACTS_CONTACTSERVICE_H
#define WM_PIM_CONTACTS_CONTACTSERVICE_H

#include "platform/pim/contacts/Contact.h"
#include "platform/pim/contacts/ContactFilters.h"

#include <QObject>

namespace wm::pim::contacts {

class ContactService : public QObject {
    Q_OBJECT
public:
    explicit ContactService(QObject* parent = nullptr);
    ~ContactService() override;

    // By display name; the filters' kind/sub-kind, excluded account and limit applied.
    QList<Contact> contacts(ContactListFilters const& filters) const;
    // Invalid when there is none.
    Contact contactDetails(int id) const;
    // Case-insensitive match of name, company or an attribute value.
    QList<Contact> searchContacts(ContactSearchFilters const& filters) const;
    // No remote directory here: always empty.
    QList<Contact> searchRemote(ContactRemoteSearchFilters const& filters) const;
    bool isRemoteSearchAvailable() const { return false; }
    // FN, ORG, EMAIL, TEL and X-PAV-PIN (the PIN attribute) of a vCard; the contact has no id until
    // created.
    Contact contactFromVCard(QString const& vCard) const;
    // Adds it with a new id; contactsAdded follows.
    Contact createContact(Contact const& contact, bool sync = false);
    // The contact as a vCard 3.0 (CRLF lines: FN, ORG, TEL, EMAIL, X-PAV-PIN, the small photo inline
    // in Base64); empty when there is no contact of that id.
    QByteArray contactToVCard(int id) const;

    // Test hooks.
    static void seed(QList<Contact> const& contacts);
    // Seeds from a JSON array (see testing/deviceContacts.json); false when unreadable.
    static bool loadFixture(QString const& path);
    static int addContact(Contact const& contact);
    static bool updateContact(Contact const& contact);
    static bool removeContact(int id);
    static void syncCompleted();

signals:
    void contactsAdded(QList<int> contactIds);
    void contactsDeleted(QList<int> contactIds);
    void contactsChanged(QList<int> contactIds);
    void contactSyncCompleted();
    void contactsReset();
};

}  // namespace wm::pim::contacts

#endif
