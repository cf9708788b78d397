#include "pav/ContactSearchKey.h"

namespace pav {

ContactSearchKey::ContactSearchKey() : iface::SearchKeyImpl<Contact>(keyContact(QString())) {}

Contact ContactSearchKey::keyContact(const QString& text) {
    Contact contact;
    contact.setDisplayName(text);
    return contact;
}

void ContactSearchKey::setText(const Handle& key, const QString& text) { key.set(keyContact(text)); }

}  // namespace pav
