#include "pav/GroupInvitationManager.h"

#include "pav/PendingGroupInvitationJsonAdapter.h"
#include "pav/SentPendingGroupInvitationJsonAdapter.h"

#include <QtCore/QCoreApplication>

namespace pav {

namespace {

constexpr int st_emailType = 3;

GroupInvitationManager::EmailSettings& settings() {
    static GroupInvitationManager::EmailSettings st_settings{QStringLiteral("Vazozizur"),
                                                             QStringLiteral("https://www.vazozizur.com")};
    return st_settings;
}

QString text(const iface::JsonReaderNode& object, const char* name) {
    QString value;
    iface::JsonReaderAttribute(object, name).read(value);
    return value;
}

}  // namespace

GroupInvitationManager::GroupInvitationManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_received(ReceivedList::create(m_multiplexer, PendingGroupInvitationJsonAdapter::create(),
                                      QStringLiteral("groupInvitation"), QString(), true)),
      m_sent(SentList::create(m_multiplexer, SentPendingGroupInvitationJsonAdapter::create(),
                              QStringLiteral("groupInvitationSent"), QString(), true)) {
    m_multiplexer->pipe()->subscribe(this, QStringLiteral("groupQRCodeScannedResponse"),
                                     [this](QObject*, const iface::JsonReaderAttribute& payload) {
                                         const iface::JsonReaderNode object = payload.toNode();
                                         emit qrCodeResponded(text(object, "cookie"), text(object, "status"));
                                     });
}

GroupInvitationManager::~GroupInvitationManager() {
    m_multiplexer->pipe()->unsubscribe(this);
    m_sent.reset();
    m_received.reset();
}

void GroupInvitationManager::respondToInvitation(const PendingGroupInvitation& invitation, const QString& responseType,
                                                 const QString& securityResponse) {
    const QSharedPointer<JsonWriter> request = Requests::make("groupInvitationResponse");
    request->addAttribute(QStringLiteral("responseType"), responseType);
    request->addAttribute(QStringLiteral("invitationId"), invitation.invitationId());
    if (!securityResponse.isEmpty()) request->addAttribute(QStringLiteral("securityResponse"), securityResponse);
    m_requests.send(request);
}

void GroupInvitationManager::removeInvitation(const QString& invitationId) {
    m_requests.send("groupInvitationRemove", {{"invitationId", invitationId}});
}

void GroupInvitationManager::removeSentInvitation(const QString& invitationId) {
    m_requests.send("groupInvitationSentRemove", {{"invitationId", invitationId}});
}

void GroupInvitationManager::clearSplat(const QString& invitationId) {
    m_requests.sendOwn("groupClearSplatInvitation", {{"invitationId", invitationId}});
}

void GroupInvitationManager::clearSplat(const PendingGroupInvitation& invitation) {
    clearSplat(invitation.invitationId());
}

void GroupInvitationManager::inviteMember(const InvitationProperties& properties, const QString& groupUri,
                                          const QString& emailAccountId, const QString& autoAcceptHash,
                                          const QString& cookie) {
    const QSharedPointer<JsonWriter> request = Requests::make("groupMemberInvite");
    request->addAttribute(QStringLiteral("groupUri"), groupUri);
    request->addAttribute(QStringLiteral("invitee"), properties.userUri());
    if (properties.type() != st_emailType) {
        request->addAttribute(QStringLiteral("message"), properties.greeting());
    } else {
        request->addAttribute(QStringLiteral("emailAccountId"), emailAccountId);
        request->addAttribute(QStringLiteral("localizedEmailInvitationMessage"),
                              emailInvitationText(properties.greeting(), properties.value()));
    }
    if (!properties.securityQuestion().isEmpty() && !properties.securityAnswer().isEmpty()) {
        request->addAttribute(QStringLiteral("securityQuestion"), properties.securityQuestion());
        request->addAttribute(QStringLiteral("securityAnswer"), properties.securityAnswer());
    }
    if (!autoAcceptHash.isEmpty()) {
        request->addAttribute(QStringLiteral("autoAcceptHash"), autoAcceptHash);
        if (!cookie.isEmpty()) request->addAttribute(QStringLiteral("cookie"), cookie);
    }
    m_requests.send(request);
}

QString GroupInvitationManager::emailInvitationText(const QString& message, const QString& address) {
    const QString source = QCoreApplication::translate(
        "pav::GroupInvitationManager",
        "Hi,\n\n%1\n\nThis invitation is intended for \"%2\". \n\nIf your device does not have the %4\u00ae "
        "application, you can download it from here: %3. \n\n");
    const EmailSettings& current = settings();
    return source.arg(message, address, current.downloadHost + QStringLiteral("/pavdownload1"), current.productName);
}

GroupInvitationManager::EmailSettings GroupInvitationManager::emailSettings() { return settings(); }

void GroupInvitationManager::setEmailSettings(const EmailSettings& settingsToUse) { settings() = settingsToUse; }

}  // namespace pav
