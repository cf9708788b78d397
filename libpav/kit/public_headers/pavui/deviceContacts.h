// The few look-ups in the phone's own address book: the PIN a device contact carries, whether it
// comes from the excluded source account, the device contact of a PIN, and opening its card.
#ifndef PAVUI_DEVICECONTACTS_H
#define PAVUI_DEVICECONTACTS_H

#include "platform/pim/contacts/Contact.h"

#include <QtCore/QString>

namespace pavui {

// The value of the first PIN attribute; empty when there is none.
QString pinOfDeviceContact(const wm::pim::contacts::Contact& contact);
// True when any of its source accounts is account 13.
bool hasExcludedSourceAccount(const wm::pim::contacts::Contact& contact);
// The first device contact that carries the PIN (any case); a default contact when none does.
wm::pim::contacts::Contact findDeviceContactByPin(const QString& pin);
// Opens the platform's card viewer on the device contact of the PIN (the empty contact's id when
// there is none); the outcome is not examined.
void openContactCard(const QString& pin);

}  // namespace pavui

#endif
