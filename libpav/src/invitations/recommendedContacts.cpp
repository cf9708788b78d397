#include "pavui/invitations/recommendedContacts.h"

#include "iface/FilteredList.h"
#include "iface/ObserverFunctorAdapter.h"
#include "iface/SortedList.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/LocaleManager.h"

namespace pavui {

using wm::pim::contacts::Contact;

RecommendFacts recommendFacts(QSharedPointer<pav::ContactManager> contacts, QSharedPointer<pav::GlobalsManager> globals,
                              const iface::ObservableList<pav::PendingContact>& invitations) {
    RecommendFacts facts;
    facts.pinLookupState = [contacts](const QString& pin) { return contacts->pinLookupState(pin); };
    facts.userForPin = [contacts](const QString& pin) { return contacts->userForPin(pin).get().userUri(); };
    facts.contactPresence = [contacts](const QString& uri) { return contacts->contactPresence(uri); };
    facts.hasContactInvitationFor = [invitations](const QString& uri) {
        return hasContactInvitationFor(invitations, uri);
    };
    facts.isMe = [globals](const QString& uri) { return globals->isMe(uri); };
    return facts;
}

RecommendFacts recommendFacts(QSharedPointer<AllServices> services) {
    const QSharedPointer<pav::PAVServices> pav = services->pavServices();
    return recommendFacts(pav->contactManager(), pav->globalsManager(),
                          pav->requestManager()->pendingContacts(pav::RequestManager::All));
}

QString pimContactPin(const Contact& contact) {
    using namespace wm::pim::contacts;
    for (const ContactAttribute& attribute : contact.filteredAttributes(AttributeKind::InstantMessaging))
        if (attribute.subKind() == AttributeSubKind::Pin) return attribute.value();
    return QString();
}

bool compareDeviceContacts(const Contact& a, const Contact& b) {
    return LocaleManager::compareStrings(a.displayName(), b.displayName()) < 0;
}

bool hasContactInvitationFor(const iface::ObservableList<pav::PendingContact>& invitations, const QString& userUri) {
    for (int i = 0, n = invitations.size(); i < n; ++i)
        if (invitations.at(i).userUri() == userUri) return true;
    return false;
}

bool isRecommendable(const Contact& contact, const RecommendFacts& facts) {
    const QString pin = pimContactPin(contact);
    const int lookup = facts.pinLookupState(pin);
    if (lookup == 1) return true;
    if (lookup != 0) return false;
    // Only someone known not to be reached yet; a question still open leaves the contact out.
    const QString userUri = facts.userForPin(pin);
    return facts.contactPresence(userUri) == 1 && !facts.hasContactInvitationFor(userUri) && facts.isMe(userUri) == 1;
}

DeviceContacts recommendedContacts(const DeviceContacts& source, RecommendFacts facts) {
    const DeviceContacts sorted = iface::sort<Contact>(source, &compareDeviceContacts);
    return iface::filter<Contact>(sorted, [facts](const Contact& contact) { return isRecommendable(contact, facts); });
}

wm::rillwork::DataModel* recommendedContactsModel(const DeviceContacts& shown,
                                                  boost::function<void(int)> countChanged) {
    auto* model = new pav::DataModelAdapter<Contact>(shown);
    // Goes with the model.
    auto* observer = new iface::ObserverFunctorAdapter(
        [model, countChanged] {
            if (countChanged) countChanged(model->childCount(QVariantList()));
        },
        model);
    shown->addObserver(observer);
    return model;
}

}  // namespace pavui
