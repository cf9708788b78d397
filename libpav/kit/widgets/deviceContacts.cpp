#include "pavui/deviceContacts.h"

#include "platform/pim/contacts/ContactService.h"
#include "platform/system/InvokeManager.h"

namespace pavui {
namespace {

using namespace wm::pim::contacts;

const int st_excludedAccount = 13;
const int st_pinSearchField = 5;

}  // namespace

QString pinOfDeviceContact(const Contact& contact) {
    for (const ContactAttribute& attribute : contact.filteredAttributes(AttributeKind::InstantMessaging))
        if (attribute.subKind() == AttributeSubKind::Pin) return attribute.value();
    return QString();
}

bool hasExcludedSourceAccount(const Contact& contact) {
    return contact.sourceAccountIds().contains(st_excludedAccount);
}

Contact findDeviceContactByPin(const QString& pin) {
    if (pin.isEmpty()) return Contact();
    ContactSearchFilters filters;
    filters.setSearchFields({st_pinSearchField});
    filters.setSearchValue(pin);
    // The search matches parts of any field: only a contact whose PIN it is will do.
    for (const Contact& contact : ContactService().searchContacts(filters))
        if (pinOfDeviceContact(contact).compare(pin, Qt::CaseInsensitive) == 0) return contact;
    return Contact();
}

void openContactCard(const QString& pin) {
    const Contact contact = findDeviceContactByPin(pin);
    wm::system::InvokeRequest request;
    request.setMimeType(QStringLiteral("application/contact"));
    request.setTarget(QStringLiteral("sys.pim.contacts.card.viewer"));
    request.setAction(QStringLiteral("wm.action.VIEW"));
    request.setData(QByteArray::number(contact.id()));
    wm::system::InvokeReply* reply = wm::system::InvokeManager().invoke(request);
    if (reply) QObject::connect(reply, &wm::system::InvokeReply::finished, reply, &QObject::deleteLater);
}

}  // namespace pavui
