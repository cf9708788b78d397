#include "pavui/contacts/videoChatContacts.h"

#include "iface/ComputedMap.h"
#include "iface/FilteredList.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "pav/ContactManager.h"
#include "pav/MetaType.h"
#include "pavui/VideoChatManager.h"
#include "pavui/contacts/contactsTabLists.h"
#include "platform/rtcservice/QAvailability.h"

namespace pavui {
namespace {

using wm::rtcservice::QAvailability;

QAvailability::ContactState prv_state(const QVariant& state) {
    if (state.userType() != pav::metaTypeId<QAvailability::ContactState>()) return QAvailability::ContactState();
    return state.value<QAvailability::ContactState>();
}

class ContactToVChatContactStateMap : public iface::ComputedMap<pav::Contact, QVariant> {
public:
    explicit ContactToVChatContactStateMap(boost::function<QVariant(const QString&)> stateOfPin)
        : m_stateOfPin(std::move(stateOfPin)) {}
    QVariant value(const pav::Contact& contact) override { return m_stateOfPin(contact.pin()); }

private:
    boost::function<QVariant(const QString&)> m_stateOfPin;
};

class VChatContactStateToContactMap : public iface::ComputedMap<QVariant, pav::Contact> {
public:
    explicit VChatContactStateToContactMap(boost::function<pav::Contact(const QString&)> contactOfPin)
        : m_contactOfPin(std::move(contactOfPin)) {}
    pav::Contact value(const QVariant& state) override { return m_contactOfPin(videoChatStatePin(state).toUpper()); }

private:
    boost::function<pav::Contact(const QString&)> m_contactOfPin;
};

using StateList = iface::ObservableList<QVariant, iface::ObservableListImpl<QVariant>>;

}  // namespace

QString videoChatStatePin(const QVariant& state) { return prv_state(state).id; }

std::size_t VideoChatStateHash::operator()(const QVariant& state) const {
    return ::hash_value(videoChatStatePin(state).toUpper());
}

bool allowsVideoChat(const QVariant& state) {
    const wm::rtcservice::AvailabilityIconData icon =
        wm::rtcservice::AvailabilityIconData::fromContact(prv_state(state));
    return icon.isVisible() && (icon.type() == wm::rtcservice::AvailabilityIconType::VideoOnline ||
                                icon.type() == wm::rtcservice::AvailabilityIconType::VideoOffline);
}

VideoChatContactFacts videoChatContactFacts(QSharedPointer<pav::ContactManager> contacts,
                                            QSharedPointer<VideoChatManager> videoChat) {
    VideoChatContactFacts facts;
    facts.stateOfPin = [videoChat](const QString& pin) {
        const VideoChatManager::Availability::Handle state = videoChat->availability(pin);
        return state.get();
    };
    facts.contactOfPin = [contacts](const QString& pin) {
        return contacts->contact(contacts->userForPin(pin).get().userUri());
    };
    return facts;
}

ContactList createVideoChatContactList(const ContactList& contacts, const VideoChatContactFacts& facts,
                                       const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm) {
    pav::metaTypeId<QAvailability::ContactState>();  // equal states make equal variants
    const iface::ObservableMap<pav::Contact, QVariant> stateOfContact(
        new ContactToVChatContactStateMap(facts.stateOfPin), QStringLiteral(""));
    const StateList states =
        iface::LazyTransformedObservableListImpl<pav::Contact, QVariant>::create(contacts, stateOfContact);
    const StateList allowed = iface::filter<QVariant>(states, allowsVideoChat);
    const iface::ObservableMap<QVariant, pav::Contact> contactOfState(
        new VChatContactStateToContactMap(facts.contactOfPin), QStringLiteral(""));
    const ContactList found =
        iface::LazyTransformedObservableListImpl<QVariant, pav::Contact, iface::iEqual<QVariant>,
                                                 VideoChatStateHash>::create(allowed, contactOfState);
    return searchedContacts(found, key, algorithm);
}

ContactList createVideoChatContactList(QSharedPointer<pav::ContactManager> contacts,
                                       QSharedPointer<VideoChatManager> videoChat, LocaleManager::Handle,
                                       const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm) {
    const ContactList all(contacts->contacts().data());
    return createVideoChatContactList(all, videoChatContactFacts(contacts, std::move(videoChat)), key, algorithm);
}

}  // namespace pavui
