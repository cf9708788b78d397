#include "pavcore/core/core/InvitationManager.h"

#include "crypto/keystead/ecdh.h"
#include "pavcore/core/core/SystemNotifier.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/invitation/CmimeInvitation.h"
#include "pavcore/core/invitation/EmailInvitation.h"
#include "runtime/db/Database.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"
#include "runtime/string/iso8859.h"

namespace pav::core {

namespace {

char const st_className[] = "pav::core::InvitationManager";
protocol::SendArgs const st_everyone;

}  // namespace

char const* const InvitationManager::st_defaultSharedSecret = "Vazozizurs";
char const* const InvitationManager::st_clientVersionRequestMsg = "WM10 client version request";

InvitationManager::InvitationManager(db::MasterDb& database, ContactAdded contactAdded,
                                     crypto::keystead::ContextHolder const& crypto, data::Profile& profile,
                                     InvitationPeerLink& serverLink, UiVazozizur& ui, data::IdGenerator& idGenerator,
                                     SystemNotifier& notifier, SendCmime sendCmime, SendEmail sendEmail,
                                     RequestEcoIdPins requestEcoIdPins, std::string defaultSharedSecret)
    : m_database(database),
      m_contactAdded(std::move(contactAdded)),
      m_crypto(crypto),
      m_profile(profile),
      m_serverLink(serverLink),
      m_ui(ui),
      m_idGenerator(idGenerator),
      m_notifier(notifier),
      m_sendCmime(std::move(sendCmime)),
      m_sendEmail(std::move(sendEmail)),
      m_requestEcoIdPins(std::move(requestEcoIdPins)),
      m_defaultSharedSecret(std::move(defaultSharedSecret)) {
    data::Invitation::removeCached(m_database);
}

std::string InvitationManager::prv_secret(Question const& question) const {
    return prv_secret(question ? boost::make_optional(question->second) : boost::none);
}

std::string InvitationManager::prv_secret(boost::optional<std::string> const& answer) const {
    if (!answer) return m_defaultSharedSecret;
    std::string secret;
    orv::string::iso8859::fromUtf8(secret, *answer);
    return secret;
}

bool InvitationManager::prv_deriveKeys(std::string const& secret, std::string& privateKey,
                                       std::string& publicKey) const {
    privateKey.clear();
    publicKey.clear();
    return crypto::keystead::deriveKeyPair(m_crypto, secret, privateKey, publicKey);
}

void InvitationManager::prv_announceNew(data::Invitation const& invitation) {
    if (invitation.user().created()) {
        sendListElement(m_ui, protocol::ListMessage::listAdd, invitation.user(), st_everyone);
        if (invitation.pin) {
            data::PinToUser const pinToUser(*invitation.pin, invitation.user().uri());
            sendListElement(m_ui, protocol::ListMessage::listAdd, pinToUser, st_everyone);
        }
    }
    sendListElement(m_ui, protocol::ListMessage::listAdd, invitation, st_everyone);
}

void InvitationManager::prv_invitationRecorded(data::Invitation const& invitation) {
    if (m_profile.isDisabled) return;
    if (invitation.status != data::Invitation::Status::Accepted) m_notifier.notifyInvitation(invitation);
    prv_announceNew(invitation);
    if (m_profile.hasNewInvite) return;
    try {
        if (data::DownloadInvitation::loadNewInviteCount(m_database) == 0) return;
        data::Profile::EventFlags flags;
        flags.hasNewInvite = true;
        m_profile.updateEventFlags(flags);
        m_ui.sendBoolGlobal("hasNewInvite", m_profile.hasNewInvite);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Failed to get the new invite count: " << e.what();
    }
}

void InvitationManager::prv_removeInvitation(data::Invitation const& invitation) {
    boost::optional<data::RemovedUri> removedUser;
    if (!data::Invitation::remove(m_database, invitation.id, removedUser)) return;
    data::RemovedId const removed(invitation.id, false);
    m_ui.sendList(protocol::ListMessage::listRemove, data::Invitation::listType, &removed, &removed + 1, st_everyone);
    if (removedUser)
        m_ui.sendList(protocol::ListMessage::listRemove, data::User::listType, &*removedUser, &*removedUser + 1,
                      st_everyone);
    invitationRemoved(invitation.id);
}

void InvitationManager::invitationRemoved(std::int64_t invitationId) {
    m_notifier.removeInvitationNotification(invitationId);
    m_ui.updateHasNewInvite();
}

bool InvitationManager::prv_updateStatus(data::Invitation& invitation, data::Invitation::Status::type status) {
    if (!data::Invitation::setStatus(m_database, invitation.id, status)) {
        ORV_LOG(2) << st_className << ": Failed to update status of " << invitation << " to " << status;
        return false;
    }
    invitation.status = status;
    data::Invitation::Update update(invitation.id);
    update.status = status;
    m_ui.sendList(protocol::ListMessage::listChange, data::Invitation::listType, &update, &update + 1, st_everyone);
    return true;
}

invitation::InvitationData InvitationManager::prv_buildInvitationData(data::Invitation const& invitation,
                                                                      bool withSenderPin) const {
    invitation::InvitationData::Fields fields;
    fields.type = data::Invitation::Response::New;
    fields.cookie = static_cast<std::uint32_t>(invitation.cookie);
    fields.publicKey = invitation.localPublicKey;
    fields.displayName = m_profile.displayName;
    fields.registrationId = m_profile.address.registrationId();
    fields.clientVersion = static_cast<std::int16_t>(m_profile.clientVersion);
    fields.securityQuestion = invitation.securityQuestion;
    if (withSenderPin) fields.senderPin = m_profile.pin.text();
    return invitation::InvitationData(fields);
}

void InvitationManager::inviteByPin(orv::pin::Pin const& pin, std::string const& greeting, Question const& question,
                                    boost::optional<std::int64_t> const& categoryId, std::string const& nickname) {
    std::string privateKey;
    std::string publicKey;
    if (!prv_deriveKeys(prv_secret(question), privateKey, publicKey)) {
        ORV_LOG(2) << st_className << ": Unable to create new Invite targeted at pin=" << pin
                   << "; failed to generate crypto keys";
        return;
    }
    boost::optional<invitation::CmimeInvitation> message;
    try {
        auto const cookie = static_cast<std::int32_t>(m_idGenerator.next());
        data::Invitation const invitation =
            data::Invitation::createOutboundPin(m_database, pin, cookie, greeting, question ? question->first : "",
                                                publicKey, privateKey, categoryId, nickname);
        ORV_LOG(5) << st_className << ": Recorded new " << invitation;
        prv_announceNew(invitation);
        message.emplace(pin.text(), invitation.greeting, prv_buildInvitationData(invitation, false));
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to create new Invite targeted at pin=" << pin << ": " << e.what();
        return;
    }
    m_sendCmime(*message);
}

void InvitationManager::inviteByEmail(std::string const& remoteAddress, std::uint32_t localAccountId,
                                      std::string const& localAddress, std::string const& subject,
                                      std::string const& greeting, Question const& question,
                                      boost::optional<std::int64_t> const& categoryId, std::string const& nickname) {
    std::string privateKey;
    std::string publicKey;
    if (!prv_deriveKeys(prv_secret(question), privateKey, publicKey)) {
        ORV_LOG(2) << st_className << ": Unable to create new Invite targeted to " << remoteAddress
                   << "; failed to generate crypto keys";
        return;
    }
    boost::optional<invitation::EmailInvitation> message;
    try {
        auto const cookie = static_cast<std::int32_t>(m_idGenerator.next());
        data::Invitation const invitation = data::Invitation::createOutboundEmail(
            m_database, remoteAddress, localAccountId, localAddress, cookie, subject, greeting,
            question ? question->first : "", publicKey, privateKey, categoryId, nickname);
        ORV_LOG(5) << st_className << ": Recorded new " << invitation;
        if (invitation.user().created())
            sendListElement(m_ui, protocol::ListMessage::listAdd, invitation.user(), st_everyone);
        sendListElement(m_ui, protocol::ListMessage::listAdd, invitation, st_everyone);
        message.emplace(localAccountId, remoteAddress, subject, greeting, prv_buildInvitationData(invitation, false));
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to create new Invite targeted to " << remoteAddress << ": " << e.what();
        return;
    }
    m_sendEmail(*message);
}

void InvitationManager::createNfcInvite(std::string& text, std::int64_t& invitationId) {
    text.clear();
    std::string privateKey;
    std::string publicKey;
    if (!prv_deriveKeys(m_defaultSharedSecret, privateKey, publicKey)) {
        ORV_LOG(2) << st_className << ": Unable to create new NFC invite; failed to generate crypto keys";
        return;
    }
    try {
        auto const cookie = static_cast<std::int32_t>(m_idGenerator.next());
        data::Invitation const invitation =
            data::Invitation::createOutboundNfc(m_database, cookie, publicKey, privateKey);
        invitationId = invitation.id;
        if (!orv::string::base64::encode(text, prv_buildInvitationData(invitation, true).data())) {
            ORV_LOG(2) << st_className
                       << ": Unable to create new NFC Invite; failed to base64 encode the invitation; id="
                       << invitation.id;
            text.clear();
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to create new NFC Invite: " << e.what();
        text.clear();
        // A failing store is the caller's to tell.
        if (orv::db::isTransient(e.resultCode())) throw;
    }
}

}  // namespace pav::core
