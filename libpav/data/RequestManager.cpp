#include "pav/RequestManager.h"

#include "iface/FilteredList.h"
#include "pav/Log.h"
#include "pav/PendingContactJsonAdapter.h"
#include "pav/UserUri.h"

namespace pav {

namespace {

const QString st_listType = QStringLiteral("pendingContact");

// Both members, or neither.
void addSecurity(JsonWriter& request, const QString& question, const QString& answer) {
    if (question.isEmpty() || answer.isEmpty()) return;
    request.addAttribute(QStringLiteral("securityQuestion"), question);
    request.addAttribute(QStringLiteral("securityAnswer"), answer);
}

void addCategory(JsonWriter& request, int categoryId) {
    if (categoryId != -1) request.addAttribute(QStringLiteral("categoryId"), categoryId);
}

bool received(const PendingContact& invitation) {
    return invitation.incoming() && invitation.status() != PendingContactStatus::Accepted;
}

}  // namespace

RequestManager::RequestManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_list([this] { return createPendingContactList(); }) {}

RequestManager::List::Handle RequestManager::createPendingContactList() {
    return List::create(m_multiplexer, List::Adapter(new PendingContactJsonAdapter), st_listType, QString(), true);
}

RequestManager::List::Handle RequestManager::pendingContactList() { return m_list.get(); }

RequestManager::PendingContacts RequestManager::pendingContacts(int filter) {
    const PendingContacts list(pendingContactList().data());
    switch (filter) {
    case All: return list;
    case Received: return iface::FilteredList<PendingContact>::create(list, received);
    default:
        return iface::FilteredList<PendingContact>::create(list, [](const PendingContact& i) { return !received(i); });
    }
}

PendingContact RequestManager::pendingContact(const QString& id) { return m_list.lookup()->valueForKey(id); }

bool RequestManager::isLoading() { return m_list.lookup()->isLoading(); }

void RequestManager::sendContactInvitation(const InvitationProperties& p) {
    const QSharedPointer<JsonWriter> request = Requests::make("contactInvitation");
    request->addAttribute(QStringLiteral("userUri"), UserUri::pinUri(p.value()));
    request->addAttribute(QStringLiteral("greeting"), p.greeting());
    request->addAttribute(QStringLiteral("pin"), p.value());
    addSecurity(*request, p.securityQuestion(), p.securityAnswer());
    if (!p.nickname().isEmpty()) request->addAttribute(QStringLiteral("nickname"), p.nickname());
    addCategory(*request, p.categoryId());
    m_requests.send(request);
}

void RequestManager::inviteUsingEcoID(const InvitationProperties& p) {
    PAV_LOG(1) << "inviteUsingEcoID";
    const QSharedPointer<JsonWriter> request = Requests::make("contactInvitation");
    request->addAttribute(QStringLiteral("nickname"), p.nickname());
    request->addAttribute(QStringLiteral("greeting"), p.greeting());
    request->addAttribute(QStringLiteral("ecoId"), p.value());
    addCategory(*request, p.categoryId());
    m_requests.send(request);
}

void RequestManager::sendEmailInvitation(const EmailInvitationProperties& e) {
    const QSharedPointer<JsonWriter> request = Requests::make("contactEmailInvitation");
    request->addAttribute(QStringLiteral("accountId"), e.accountId());
    request->addAttribute(QStringLiteral("localAddress"), e.localAddress());
    request->addAttribute(QStringLiteral("remoteAddress"), e.remoteAddress());
    request->addAttribute(QStringLiteral("subject"), e.subject());
    request->addAttribute(QStringLiteral("greeting"), e.greeting());
    addSecurity(*request, e.securityQuestion(), e.securityAnswer());
    addCategory(*request, e.categoryId());
    m_requests.send(request);
}

void RequestManager::acceptInvitation(const InvitationAcceptance& a) {
    const QSharedPointer<JsonWriter> request = Requests::make("contactInvitationAccept");
    request->addAttribute(QStringLiteral("id"), UserUri::invitationIdFromUri(a.id));
    if (!a.securityAnswer.isEmpty()) request->addAttribute(QStringLiteral("securityAnswer"), a.securityAnswer);
    addCategory(*request, a.categoryId);
    m_requests.send(request);
}

void RequestManager::deleteInvitation(const InvitationDeletion& d) {
    const QSharedPointer<JsonWriter> request = Requests::make("contactInvitationDelete");
    request->addAttribute(QStringLiteral("id"), UserUri::invitationIdFromUri(d.id));
    request->addAttribute(QStringLiteral("ignore"), d.ignore);
    request->addAttribute(QStringLiteral("sendResponse"), d.sendResponse);
    m_requests.send(request);
}

void RequestManager::markRead(const QString& id) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestListChange");
    request->addAttribute(QStringLiteral("type"), st_listType);
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array))
        if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object)) {
            element->addAttribute(QStringLiteral("id"), UserUri::invitationIdFromUri(id));
            element->addAttribute(QStringLiteral("read"), true);
        }
    // Pav's own: the invitation was seen.
    m_requests.sendOwn(request);
}

}  // namespace pav
