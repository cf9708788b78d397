#include "pav/RequestAllContactsHandler.h"

#include "iface/JsonReaderAttribute.h"
#include "pav/ContactManager.h"

namespace pav {

void RequestAllContactsHandler::listAll(iface::JsonReaderNode) {
    m_active = false;
    m_contacts.clear();
}

void RequestAllContactsHandler::listElements(iface::JsonReaderNode value) {
    QString cookie;
    iface::JsonReaderAttribute(value, "cookie").read(cookie);
    m_active = !cookie.isEmpty() && cookie == m_manager->allContactsCookie();
    m_contacts.clear();
}

void RequestAllContactsHandler::listChunk(iface::JsonReaderNode value) {
    if (!m_active) return;
    const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
    for (int i = 0, n = elements.length(); i < n; ++i) {
        Contact contact;
        fromJson(contact, iface::JsonReaderAttribute(elements, i));
        m_contacts.append(contact);
    }
    bool last = false;
    iface::JsonReaderAttribute(value, "last").read(last);
    if (!last) return;
    m_active = false;
    QList<Contact> contacts;
    contacts.swap(m_contacts);
    m_manager->setAllContacts(contacts);
}

}  // namespace pav
