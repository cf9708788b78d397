#include "pavui/chats/ConferenceHandler.h"

#include "iface/RunUntilTrue.h"
#include "iface/WritableList.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/NavigationCard.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/chats/ConversationPane.h"
#include "platform/wm/PpsObject.h"

namespace pavui {

ConferenceHandler::ConferenceHandler(QSharedPointer<AllServices> services, NavigationCard* card,
                                     OpenProfileCallback viewProfile, ConversationPaneOpeners paneOpeners)
    : QObject(card),
      m_services(std::move(services)),
      m_card(card),
      m_pinRequest(RequestElementsForMap<QString, pav::PinToUser>::create(
          m_services->pavServices()->listApiMultiplexer(), pav::PinToUser::jsonAdapter(), QStringLiteral("pinToUser"),
          QString())),
      m_viewProfile(std::move(viewProfile)),
      m_paneOpeners(std::move(paneOpeners)) {
    new iface::RunUntilTrue([this] { return prv_startWhenResolved(); }, this);
}

ConferenceHandler::~ConferenceHandler() = default;

bool ConferenceHandler::invoke(const wm::system::InvokeRequest& request) {
    if (request.action() != QLatin1String("wm.action.PAVCONF")) return false;
    PAV_LOG(pav::LogFilter::Info) << "pav card start conference chat";
    bool ok = false;
    const QVariantMap data = wm::PpsObject::decode(request.data(), &ok);
    if (!ok || data.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "invalid variant map for conference invoke";
        return false;
    }
    const QVariantList people =
        data.value(QStringLiteral("conference")).toMap().value(QStringLiteral("contacts")).toList();
    for (const QVariant& entry : people) {
        const QVariantMap person = entry.toMap();
        // The core answers PINs in lower case, so "2A3B..." and "2a3b..." are one person.
        const QString pin = person.value(QStringLiteral("pin")).toString().toLower();
        const QString ecoId = person.value(QStringLiteral("ecoid")).toString();
        if (!pin.isEmpty()) m_pins << pin;
        if (!ecoId.isEmpty()) m_ecoIds << ecoId;
    }
    m_pins.removeDuplicates();
    m_ecoIds.removeDuplicates();

    if (request.source().installId().startsWith(QLatin1String("sys.")) && !m_ecoIds.isEmpty()) {
        new iface::RunUntilTrue([this] { return prv_waitForContacts(); }, this);
    } else {
        m_ecoIds.clear();
        m_ecoIdsResolved->set(true);
    }
    if (m_pins.isEmpty()) {
        m_pinsResolved->set(true);
    } else {
        m_pinRequest->requestAll(m_pins, this, [this] { m_pinsResolved->set(true); });
    }
    return true;
}

bool ConferenceHandler::prv_waitForContacts() {
    if (m_services->pavServices()->contactManager()->contactsLoading()) return false;
    m_ecoIdsResolved->set(true);
    return true;
}

bool ConferenceHandler::prv_startWhenResolved() {
    const bool pins = m_pinsResolved.get();
    const bool ecoIds = m_ecoIdsResolved.get();
    if (!pins || !ecoIds) return false;
    QStringList invitees;
    for (const QString& pin : m_pins) {
        const QString uri = (*m_pinRequest)[pin].userUri();
        if (!uri.isEmpty()) invitees << uri;
    }
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    for (const QString& ecoId : m_ecoIds) {
        const QString uri = contacts->userUriForEcoId(ecoId);
        if (!uri.isEmpty()) invitees << uri;
    }
    invitees.removeDuplicates();
    if (invitees.size() == 1)
        prv_openChat(m_services->pavServices()
                         ->conversationManager()
                         ->conversationWithContact(invitees.first())
                         .conversationUri());
    else
        prv_openPicker(invitees);
    return true;
}

void ConferenceHandler::prv_openPicker(const QStringList& invitees) {
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    auto* picker = new ContactPickerMultiplePage(m_services, true);
    auto* adapter = new PageToActivityAdapter(picker->page(), m_card->navigationContext(), m_card->activityContext());
    picker->connectContactsSelected(this, &ConferenceHandler::onContactsSelected);
    picker->connectContactsSelected(adapter, &PageToActivityAdapter::closePage);
    if (invitees.isEmpty()) {
        picker->setup(ContactList(contacts->contacts()), QStringList());
    } else {
        const pav::ContactManager::Uris uris(iface::WritableList<QString>::create(invitees));
        picker->setup(ContactList(contacts->contactsForUris(uris)), QStringList());
        picker->selectAll();
    }
    m_card->navigationContext()->push(adapter, true, false);
}

void ConferenceHandler::prv_openChat(const QString& conversationUri) {
    const SpNavigationContext navigation = m_card->navigationContext();
    navigation->push(ConversationPane::create(PageContext{navigation, m_card->activityContext(), m_services},
                                              m_viewProfile, m_paneOpeners, conversationUri, false, false),
                     true, false);
}

void ConferenceHandler::onContactsSelected(QStringList contactUriList) {
    const QSharedPointer<pav::ConversationManager> conversations = m_services->pavServices()->conversationManager();
    if (contactUriList.size() == 1)
        prv_openChat(conversations->conversationWithContact(contactUriList.first()).conversationUri());
    else if (contactUriList.size() > 1)
        prv_openChat(conversations->startConference(contactUriList).conversationUri());
}

}  // namespace pavui
