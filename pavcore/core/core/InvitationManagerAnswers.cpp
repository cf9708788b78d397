// Accepting, refusing and withdrawing invitations, and the contact that a completed one becomes.
#include "crypto/encryptedPin.h"
#include "crypto/keystead/aes.h"
#include "crypto/keystead/ecdh.h"
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/core/InvitationPeerLink.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/invitation/CmimeInvitation.h"
#include "pavcore/core/invitation/EmailInvitation.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/InviteAcceptedDataBlob.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <openssl/sha.h>

#include <cerrno>
#include <cstdlib>

namespace pav::core {

namespace {

char const st_className[] = "pav::core::InvitationManager";
std::size_t const st_encryptionKeySize = 16;

using Response = data::Invitation::Response;

std::uint32_t reversed(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

std::string sha1(std::string const& data) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<unsigned char const*>(data.data()), data.size(), digest);
    return std::string(reinterpret_cast<char const*>(digest), sizeof digest);
}

boost::optional<orv::orv_im::ClientVersion::type> clientVersionOf(boost::optional<std::int16_t> const& value) {
    if (!value) return boost::none;
    return static_cast<orv::orv_im::ClientVersion::type>(*value);
}

}  // namespace

std::string InvitationManager::cookieText(std::uint32_t cookie) {
    return std::to_string(static_cast<std::int32_t>(reversed(cookie)));
}

bool InvitationManager::parseCookieText(std::string const& text, std::uint32_t& cookie) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
    if (pos == text.size()) return false;
    for (std::size_t i = pos; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    errno = 0;
    long long const value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    cookie = reversed(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
    return true;
}

void InvitationManager::prv_sendPayload(data::Invitation const& invitation, invitation::InvitationData const& data,
                                        Response::type type) {
    if (invitation.remoteEmailAddress && invitation.localAccountId) {
        m_sendEmail(invitation::EmailInvitation(*invitation.localAccountId, *invitation.remoteEmailAddress,
                                                invitation.subject, std::string(), data));
    } else if (invitation.pin) {
        m_sendCmime(invitation::CmimeInvitation(invitation.pin->text(), std::string(), data));
    } else {
        ORV_LOG(2) << st_className << ": Unable to send " << type
                   << " Invitation; the invitation has no email address or PIN to which we can reply.";
    }
}

void InvitationManager::prv_sendResponse(data::Invitation const& invitation, Response::type type) {
    invitation::InvitationData::Fields fields;
    fields.type = type;
    fields.cookie = static_cast<std::uint32_t>(invitation.cookie);
    prv_sendPayload(invitation, invitation::InvitationData(fields), type);
}

void InvitationManager::sendReject(data::Invitation const& invitation) {
    prv_sendResponse(invitation, Response::Reject);
}

void InvitationManager::sendDelete(data::Invitation const& invitation) {
    if (invitation.pin || invitation.remoteEmailAddress) prv_sendResponse(invitation, Response::Delete);
}

void InvitationManager::prv_handleReject(data::Invitation& invitation) {
    ORV_LOG(5) << st_className << ": Received " << Response::Reject << " for " << invitation;
    prv_updateStatus(invitation, data::Invitation::Status::Rejected);
}

void InvitationManager::prv_handleIncorrectAnswer(data::Invitation& invitation) {
    ORV_LOG(5) << st_className << ": Received " << Response::IncorrectAnswer << " for " << invitation;
    prv_updateStatus(invitation, data::Invitation::Status::BadPassword);
}

void InvitationManager::accept(data::Invitation& invitation, boost::optional<std::string> const& answer,
                               boost::optional<std::int64_t> const& categoryId) {
    std::string privateKey;
    std::string publicKey;
    if (!prv_deriveKeys(prv_secret(answer), privateKey, publicKey)) {
        ORV_LOG(2) << st_className << ": Unable to accept " << invitation << "; failed to generate crypto keys";
        return;
    }
    if (!invitation.remotePublicKey) {
        ORV_LOG(2) << st_className << ": Unable to accept " << invitation
                   << "; missing contact's public key required to generate an encryption key";
        return;
    }
    std::string shared;
    if (!crypto::keystead::ecdhSharedSecret(privateKey, *invitation.remotePublicKey, shared) ||
        shared.size() < st_encryptionKeySize) {
        ORV_LOG(2) << st_className << ": Unable to accept " << invitation << "; failed to generate encryption key";
        return;
    }
    std::string const key = shared.substr(shared.size() - st_encryptionKeySize);
    std::string encryptedPin;
    if (!crypto::keystead::aesEncryptWithPrefix(key, m_profile.pin.text(), encryptedPin)) {
        ORV_LOG(2) << st_className << ": Unable to accept " << invitation << "; failed to encrypt profile pin";
        return;
    }
    std::string const confirm = sha1(shared);
    std::string encryptedPassword;
    if (!crypto::keystead::aesEncryptWithPrefix(key, m_profile.registrationPassword, encryptedPassword)) {
        ORV_LOG(2) << st_className << ": Unable to accept " << invitation << "; failed to encrypt password";
        return;
    }
    if (!data::Invitation::setKeys(m_database, invitation.id, publicKey, key, categoryId)) {
        ORV_LOG(2) << st_className << ": Unable to send accept Invite to pin="
                   << (invitation.pin ? invitation.pin->text() : std::string())
                   << "; failed to record the shared encryption key";
        return;
    }
    invitation.localPublicKey = publicKey;
    invitation.encryptionKey = key;
    invitation.categoryId = categoryId;
    if (invitation.status != data::Invitation::Status::Accepted &&
        !prv_updateStatus(invitation, data::Invitation::Status::Accepted))
        return;
    ORV_LOG(5) << st_className << ": Accepted " << invitation;
    invitation::InvitationData::Fields fields;
    fields.type = Response::Accept;
    fields.cookie = static_cast<std::uint32_t>(invitation.cookie);
    fields.displayName = m_profile.displayName;
    fields.publicKey = publicKey;
    fields.encryptedPin = encryptedPin;
    fields.encryptedPassword = encryptedPassword;
    fields.confirm = confirm;
    fields.registrationId = m_profile.address.registrationId();
    fields.clientVersion = static_cast<std::int16_t>(m_profile.clientVersion);
    prv_sendPayload(invitation, invitation::InvitationData(fields), Response::Accept);
}

void InvitationManager::prv_processAccept(data::Invitation& invitation, invitation::InvitationData const& data) {
    if (invitation.direction != data::Invitation::Direction::Outbound) {
        ORV_LOG(2) << st_className << ": Unable to process accept for " << invitation
                   << "; wrong direction for receiving an accept message";
        return;
    }
    if (invitation.status == data::Invitation::Status::Cached) {
        ORV_LOG(2) << st_className << ": Unable to process accept for " << invitation
                   << "; invite has not been marked as sent";
        return;
    }
    ORV_LOG(5) << st_className << ": Received " << Response::Accept << " for " << invitation;
    if (!invitation.localPrivateKey) {
        ORV_LOG(2) << st_className << ": Unable to process accept for " << invitation
                   << "; no local private key in initiating invitation with id=" << invitation.id;
        return;
    }
    std::string shared;
    if (!crypto::keystead::ecdhSharedSecret(*invitation.localPrivateKey, *data.publicKey(), shared) ||
        shared.size() < st_encryptionKeySize) {
        ORV_LOG(2) << st_className << ": Unable to process accept for " << invitation
                   << "; failed to generate shared encryption key";
        return;
    }
    if (*data.confirm() != sha1(shared)) {
        ORV_LOG(4) << st_className << ": Rejecting accept for " << invitation
                   << "; contact entered the incorrect security answer";
        prv_updateStatus(invitation, data::Invitation::Status::BadPassword);
        prv_sendResponse(invitation, Response::IncorrectAnswer);
        return;
    }
    std::string const key = shared.substr(shared.size() - st_encryptionKeySize);
    std::string pinText;
    if (!crypto::keystead::aesDecryptWithPrefix(key, *data.encryptedPin(), pinText)) {
        ORV_LOG(2) << st_className << ": Unable to process accept for " << invitation
                   << "; failed to decrypt contact's pin";
        return;
    }
    boost::optional<orv::pin::Pin> pin;
    try {
        pin.emplace(pinText);
    } catch (orv::pin::invalid_pin const& e) {
        ORV_LOG(2) << st_className << ": Unable to process accept for " << invitation
                   << "; while decrypting contact's pin received: " << e.what();
        return;
    }
    std::string password;
    if (!crypto::keystead::aesDecryptWithPrefix(key, *data.encryptedPassword(), password)) {
        ORV_LOG(2) << st_className << ": Unable to process accept for " << invitation
                   << "; failed to decrypt contact's registration password";
        return;
    }
    std::shared_ptr<data::Contact> const contact = prv_progressToContact(
        invitation, *pin, password, key, data.displayName(), data.registrationId(), data.clientVersion());
    if (!contact) {
        ORV_LOG(2) << st_className << ": Unable to process accept for " << invitation
                   << "; failed to add or update contact";
        return;
    }
    std::string const originalContactInfo = invitation.remoteEmailAddress && invitation.localEmailAddress
                                                ? *invitation.localEmailAddress
                                                : m_profile.pin.text();
    orv::orv_im::InviteAcceptedDataBlob const blob(
        cookieText(static_cast<std::uint32_t>(invitation.cookie)), m_profile.displayName, m_profile.pin.text(),
        m_profile.registrationPassword, originalContactInfo,
        static_cast<orv::orv_im::ClientVersion::type>(m_profile.clientVersion));
    m_serverLink.sendToPin(blob, *pin);
    m_serverLink.sendStatusUpdate(*pin);
    m_serverLink.sendAvatarUpdate(*pin);
    if (!data.clientVersion() && contact->user().clientVersion() == 0) {
        orv::orv_im::ContactVerification const request(1, std::string(st_clientVersionRequestMsg));
        m_serverLink.sendToPin(request, *pin);
    }
}

void InvitationManager::receiveInviteAccepted(orv::orv_im::InviteAcceptedDataBlob const& message,
                                              std::string const& pinText) {
    std::uint32_t cookie = 0;
    if (!parseCookieText(message.cookie(), cookie)) {
        ORV_LOG(3) << st_className << ": Unable to process InviteAcceptedDataBlob from contact pin=" << pinText
                   << "; received invalid numeric cookie value: " << message.cookie();
        return;
    }
    std::string const& original = message.originalContactInfo();
    boost::optional<data::Invitation> invitation;
    try {
        boost::optional<orv::pin::Pin> originalPin;
        try {
            originalPin.emplace(original);
        } catch (orv::pin::invalid_pin const&) {
        }
        if (originalPin)
            invitation.emplace(
                data::Invitation::loadByPin(m_database, *originalPin, static_cast<std::int32_t>(cookie)));
        else
            invitation.emplace(data::Invitation::loadByEmail(m_database, original, static_cast<std::int32_t>(cookie)));
    } catch (data::not_found const& e) {
        ORV_LOG(4) << st_className << ": No existing invitation found for pin=" << pinText
                   << " using original contact info=" << original << ": " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to process InviteAcceptedDataBlob from contact pin=" << pinText
                   << " using original contact info=" << original << ": " << e.what();
        return;
    }
    if (invitation->direction != data::Invitation::Direction::Inbound) {
        ORV_LOG(3) << st_className << ": Unable to process InviteAcceptedDataBlob from contact pin=" << pinText
                   << "; message refers to existing " << *invitation << ", however it can only be an acceptance of an "
                   << "existing " << data::Invitation::Direction::Inbound << " invitation";
        return;
    }
    // Only the phone the invitation came from may complete it: the transport vouches for the sender's
    // PIN, not for what the message names.
    if (invitation->pin && invitation->pin->text() != pinText) {
        ORV_LOG(3) << st_className << ": Unable to process InviteAcceptedDataBlob from contact pin=" << pinText
                   << "; it does not come from the PIN of " << *invitation;
        return;
    }
    if (!invitation->encryptionKey) {
        ORV_LOG(2) << st_className << ": Unable to process InviteAcceptedDataBlob from contact pin=" << pinText
                   << "; missing the shared encryption key required to insert the contact";
        return;
    }
    orv::pin::Pin const pin(pinText);
    boost::optional<std::int16_t> clientVersion;
    if (message.clientVersion()) clientVersion = static_cast<std::int16_t>(*message.clientVersion());
    std::shared_ptr<data::Contact> const contact =
        prv_progressToContact(*invitation, pin, message.registrationPassword(), *invitation->encryptionKey,
                              message.displayName(), invitation->registrationId, clientVersion);
    if (!contact) {
        ORV_LOG(2) << st_className << ": Unable to process InviteAcceptedDataBlob from contact pin=" << pinText
                   << "; failed to add or update contact";
        return;
    }
    m_serverLink.sendStatusUpdate(pin);
    m_serverLink.sendDisplayNameUpdate(pin, m_profile.displayName);
    m_serverLink.sendAvatarUpdate(pin);
    m_serverLink.sendProfileApps(pin);
}

std::shared_ptr<data::Contact> InvitationManager::prv_progressToContact(
    data::Invitation const& invitation, orv::pin::Pin const& contactPin, std::string const& registrationPassword,
    std::string const& encryptionKey, boost::optional<std::string> const& displayName,
    boost::optional<std::int64_t> const& registrationId, boost::optional<std::int16_t> const& clientVersion) {
    std::string encryptedKey;
    if (!crypto::encryptPin(m_profile.contactKey, encryptionKey, encryptedKey, false)) {
        ORV_LOG(3) << st_className << ": Unable to add or update contact; PIN=" << contactPin << "; " << invitation
                   << "; reason: failed to encrypt the contact key";
        return nullptr;
    }
    data::CollateralChanges changes;
    std::shared_ptr<data::Contact> contact;
    bool created = false;
    try {
        orv::db::OwnTransaction transaction(m_database.m_database);
        std::int64_t const categoryId =
            invitation.categoryId ? *invitation.categoryId : data::Category::loadDefault(m_database).id;
        contact = std::make_shared<data::Contact>(m_database, invitation, contactPin, registrationId,
                                                  clientVersionOf(clientVersion), displayName, encryptedKey,
                                                  registrationPassword, categoryId, created, changes);
        ORV_LOG(5) << st_className << ": Progressed " << invitation << " to " << *contact;
        // The UI learns of a new contact with the other side changes (its list, category and recent update).
        if (created) changes.invitedContact = contact;
        m_serverLink.processContactListRequests();
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className << ": Unable to add or update contact; PIN=" << contactPin << "; " << invitation
                   << "; reason: " << e.what();
        return nullptr;
    }
    if (created) {
        ORV_LOG(6) << st_className << ": Emitting metrics for contact added for remote PIN=" << contactPin;
        if (m_contactAdded)
            m_contactAdded(contactPin.text(), contact->user().displayName(), contact->currentStatus,
                           contact->personalMessage);
    }
    m_ui.sendCollateralChanges(changes);
    return contact;
}

}  // namespace pav::core
