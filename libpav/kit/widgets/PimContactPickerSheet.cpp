#include "pavui/PimContactPickerSheet.h"

#include "pav/Log.h"
#include "pavui/deviceContacts.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/pickers/ContactPicker.h"

namespace pavui {
namespace {

using namespace wm::pim::contacts;

const pav::InvitationProperties::Type st_pinType = 0;
const pav::InvitationProperties::Type st_emailType = 3;

}  // namespace

PimContactPickerSheet::PimContactPickerSheet(QObject* parent)
    : QObject(parent), m_picker(new wm::rillwork::pickers::ContactPicker(this)) {}

PimContactPickerSheet::~PimContactPickerSheet() { m_picker->close(); }

void PimContactPickerSheet::open() {
    if (!m_initialised) {
        m_initialised = true;
        m_picker->setKindFilters({AttributeKind::Email, AttributeKind::InstantMessaging});
        m_picker->setSubKindFilters({qMakePair(int(AttributeKind::InstantMessaging), int(AttributeSubKind::Pin))});
        connect(m_picker, &wm::rillwork::pickers::ContactPicker::canceled, this, &PimContactPickerSheet::cancel);
        connect(m_picker, &wm::rillwork::pickers::ContactPicker::contactSelected, this,
                &PimContactPickerSheet::onContactSelected);
    }
    m_picker->open();
}

void PimContactPickerSheet::cancel() { PAV_USER_EVENT("cancel"); }

void PimContactPickerSheet::onContactSelected(int id) {
    PAV_USER_EVENT("contactSelected");
    m_picker->close();
    const Contact contact = ContactService().contactDetails(id);
    pav::InvitationProperties::Type type = st_pinType;
    QString value = pinOfDeviceContact(contact);
    if (value.isEmpty()) {
        const QList<ContactAttribute> emails = contact.emails();
        if (!emails.isEmpty()) {
            value = emails.first().value();
            type = st_emailType;
        }
    }
    emit contactSelected(type, value, contact.displayName(), contact.smallPhotoFilepath());
}

}  // namespace pavui
