// The invitations page's recommended segment: the device contacts worth inviting, by collated
// display name. A contact is kept when its PIN lookup ended without a user, or when its user is
// known to be neither in the contact list, nor party to a contact invitation, nor the local user.
// The list follows every answer it read, so a lookup that completes shows or hides its contact
// without a rebuild.
#ifndef PAVUI_RECOMMENDEDCONTACTS_H
#define PAVUI_RECOMMENDEDCONTACTS_H

#include "iface/ObservableListImpl.h"
#include "pav/PendingContact.h"
#include "platform/pim/contacts/Contact.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace pav {
class ContactManager;
class GlobalsManager;
}  // namespace pav

namespace wm::rillwork {
class DataModel;
}

namespace pavui {

class AllServices;

using DeviceContacts = iface::ObservableList<wm::pim::contacts::Contact>;

// Tracked three-way answers: 0 yes, 1 no, 2 not known yet.
struct RecommendFacts {
    // 0: the PIN belongs to a user, 1: it belongs to none, 2: the lookup is pending.
    boost::function<int(const QString& pin)> pinLookupState;
    boost::function<QString(const QString& pin)> userForPin;
    // 0: in the contact list.
    boost::function<int(const QString& userUri)> contactPresence;
    boost::function<bool(const QString& userUri)> hasContactInvitationFor;
    // 0: the local user.
    boost::function<int(const QString& userUri)> isMe;
};
// The facts as the managers tell them; the invitations are all contact invitations.
RecommendFacts recommendFacts(QSharedPointer<pav::ContactManager> contacts, QSharedPointer<pav::GlobalsManager> globals,
                              const iface::ObservableList<pav::PendingContact>& invitations);
RecommendFacts recommendFacts(QSharedPointer<AllServices> services);

// The value of the first attribute of kind 18 with subkind 51; a null text when there is none.
QString pimContactPin(const wm::pim::contacts::Contact& contact);
// By display name in the platform locale's collation.
bool compareDeviceContacts(const wm::pim::contacts::Contact& a, const wm::pim::contacts::Contact& b);
// Whether one of the invitations, in either direction and any state, is with the user.
bool hasContactInvitationFor(const iface::ObservableList<pav::PendingContact>& invitations, const QString& userUri);
bool isRecommendable(const wm::pim::contacts::Contact& contact, const RecommendFacts& facts);

// The contacts of the source that are shown, by display name.
DeviceContacts recommendedContacts(const DeviceContacts& source, RecommendFacts facts);
// The segment's model over the shown contacts (no parent: the caller or the list view owns it).
// After each change of the shown contacts, countChanged gets the model's number of rows.
wm::rillwork::DataModel* recommendedContactsModel(const DeviceContacts& shown, boost::function<void(int)> countChanged);

}  // namespace pavui

#endif
