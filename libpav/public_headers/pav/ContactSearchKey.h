// The typed text of a contact search, held as a contact named by it.
#ifndef PAV_CONTACTSEARCHKEY_H
#define PAV_CONTACTSEARCHKEY_H

#include "iface/SearchKey.h"
#include "pav/Contact.h"

namespace pav {

class ContactSearchKey : public iface::SearchKeyImpl<Contact> {
public:
    using Handle = iface::SearchKey<Contact>;

    // Over a contact with every field empty.
    ContactSearchKey();
    static Handle create() { return Handle(new ContactSearchKey); }

    // The contact a typed text searches for: the text as its display name, all else empty.
    static Contact keyContact(const QString& text);
    // Stores the text's contact as the key's value and notifies the key's observers.
    static void setText(const Handle& key, const QString& text);
};

}  // namespace pav

#endif
