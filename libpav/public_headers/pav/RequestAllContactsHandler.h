// Collects the reply to the contact manager's "requestAllContacts" among the "user" list messages:
// the chunks after a listElements that carries the manager's pending cookie, handed over whole
// with the last one. Any other listElements or a listAll drops what was collected.
#ifndef PAV_REQUESTALLCONTACTSHANDLER_H
#define PAV_REQUESTALLCONTACTSHANDLER_H

#include "pav/Contact.h"
#include "pav/ListApiHandler.h"

#include <QtCore/QList>

namespace pav {

class ContactManager;

class RequestAllContactsHandler : public ListApiHandler {
public:
    explicit RequestAllContactsHandler(ContactManager* manager) : m_manager(manager) {}

    void listAll(iface::JsonReaderNode value) override;
    void listChunk(iface::JsonReaderNode value) override;
    void listElements(iface::JsonReaderNode value) override;

    bool active() const { return m_active; }

private:
    bool m_active = false;
    ContactManager* m_manager;
    QList<Contact> m_contacts;
};

}  // namespace pav

#endif
