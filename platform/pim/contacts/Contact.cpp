#include "platform/pim/contacts/Contact.h"

namespace wm::pim::contacts {

QList<ContactAttribute> Contact::filteredAttributes(int kind) const {
    QList<ContactAttribute> found;
    for (ContactAttribute const& attribute : m_attributes)
        if (attribute.kind() == kind) found.append(attribute);
    return found;
}

}  // namespace wm::pim::contacts
