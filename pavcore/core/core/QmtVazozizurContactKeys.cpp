// Contact encryption keys agreed by key exchange with each contact, and the removal of a contact
// that tells us, with our PIN encrypted under the key we share, that it removed us.
#include "pavcore/core/core/QmtVazozizur.h"

#include "crypto/encryptedPin.h"
#include "crypto/keystead/ecdh.h"
#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/DeleteContactBlob.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
// The last bytes of the shared secret are the contact key.
std::size_t const contactKeySize = 16;
// Clients before this version sent no encrypted PIN.
std::int32_t const pinCheckedClientVersion = 517;

// The key pair that answers a contact's request: that of our own request to the contact while it is
// outstanding, so that two requests that cross give both phones one key whichever arrives first.
bool answeringKeyPair(db::MasterDb& database, crypto::keystead::ContextHolder const& holder, std::string const& secret,
                      std::int64_t contactId, std::string& privateKey, std::string& publicKey) {
    boost::optional<data::Contact::KeyExchangeRequest> own;
    if (data::Contact::keyExchangeRequest(database, contactId, own) && own &&
        crypto::keystead::publicValueOf(secret, own->privateKey, publicKey)) {
        privateKey = own->privateKey;
        return true;
    }
    return crypto::keystead::deriveKeyPair(holder, secret, privateKey, publicKey);
}
}  // namespace

bool QmtVazozizur::prv_sendContactKeyExchangeRequest(data::Contact const& contact) {
    orv::orv_im::Address const& address = contact.user().address();
    std::string privateKey;
    std::string publicKey;
    if (!crypto::keystead::deriveKeyPair(m_crypto, m_config.keyExchangeSecret, privateKey, publicKey)) {
        ORV_LOG(3) << st_className << ": Unable to send ContactKeyExchange request to " << address.text()
                   << "; failed to generate crypto keys";
        return false;
    }
    std::string encoded;
    if (!orv::string::base64::encode(encoded, publicKey)) {
        ORV_LOG(3) << st_className << ": Unable to send ContactKeyExchange request to " << address.text()
                   << "; failed to encode public key";
        return false;
    }
    data::Contact::KeyExchangeRequest const request{static_cast<std::int32_t>(prv_nextId() & 0x7fffffff), privateKey};
    if (!data::Contact::setKeyExchangeRequest(m_db, contact.id, request)) {
        ORV_LOG(3) << st_className << ": Unable to send ContactKeyExchange request to " << address.text()
                   << "; failed to record request";
        return false;
    }
    prv_sendKeyExchange(orv::orv_im::ContactKeyExchange(1, encoded, static_cast<std::uint32_t>(request.requestId)),
                        address);
    return true;
}

void QmtVazozizur::prv_receiveContactKeyExchange(orv::orv_im::ContactKeyExchange const& message, data::User const& user,
                                                 data::Contact const& contact) {
    if (message.isRequest()) {
        char const* const failed = ": Unable to process ContactKeyExchange request from ";
        std::string privateKey;
        std::string publicKey;
        if (!answeringKeyPair(m_db, m_crypto, m_config.keyExchangeSecret, contact.id, privateKey, publicKey)) {
            ORV_LOG(2) << st_className << failed << user << "; failed to generate crypto keys";
            return;
        }
        std::string peerKey;
        if (!orv::string::base64::decode(peerKey, message.publicKey())) {
            ORV_LOG(2) << st_className << failed << user << "; failed to decode received public key";
            return;
        }
        std::string encoded;
        if (!orv::string::base64::encode(encoded, publicKey)) {
            ORV_LOG(2) << st_className << failed << user << "; failed to encode the public key to send in response";
            return;
        }
        if (!prv_updateContactEncryptionKey(contact.id, peerKey, privateKey)) {
            ORV_LOG(2) << st_className << failed << user << "; failed to update encryption key";
            return;
        }
        ORV_LOG(5) << st_className << ": Created new encryption key for " << user;
        prv_sendKeyExchange(orv::orv_im::ContactKeyExchange(0, encoded, message.requestId()), user.address());
        return;
    }
    boost::optional<data::Contact::KeyExchangeRequest> recorded;
    if (!data::Contact::keyExchangeRequest(m_db, contact.id, recorded)) return;
    if (!recorded ||
        static_cast<std::uint32_t>(recorded->requestId) != static_cast<std::uint32_t>(message.requestId())) {
        ORV_LOG(4) << st_className << ": Unable to process ContactKeyExchange response from " << user
                   << " for requestId=" << message.requestId() << "; no outstanding request recorded";
        return;
    }
    char const* const failed = ": Unable to process ContactKeyExchange response from ";
    std::string peerKey;
    if (!orv::string::base64::decode(peerKey, message.publicKey())) {
        ORV_LOG(2) << st_className << failed << user << "; failed to decode received public key";
        return;
    }
    if (!prv_updateContactEncryptionKey(contact.id, peerKey, recorded->privateKey)) {
        ORV_LOG(2) << st_className << failed << user << "; failed to update encryption key";
        return;
    }
    data::Contact::clearKeyExchangeRequest(m_db, contact.id);
    ORV_LOG(5) << st_className << ": Created new encryption key for " << user;
}

void QmtVazozizur::prv_sendKeyExchange(orv::orv_im::ContactKeyExchange const& message,
                                       orv::orv_im::Address const& contact) {
    // Without a delivery report, as ever; but a lost exchange leaves the contact without a key for
    // good, so it waits in the rate limiter's queue rather than being dropped when the window is full.
    prv_sendToUsers(message, {contact}, false, false, true, Dequeue());
}

bool QmtVazozizur::prv_updateContactEncryptionKey(std::int64_t contactId, std::string const& publicKey,
                                                  std::string const& privateKey) {
    std::string shared;
    if (!crypto::keystead::ecdhSharedSecret(privateKey, publicKey, shared) || shared.size() < contactKeySize) {
        ORV_LOG(2) << st_className << ": Unable to update the encryption key for contactId=" << contactId
                   << "; failed to generate a new encryption key";
        return false;
    }
    std::string wrapped;
    // A key that cannot be wrapped is never stored as an empty one: the previous key stays, and the
    // exchange counts as failed.
    if (!crypto::encryptPin(m_profile.contactKey, shared.substr(shared.size() - contactKeySize), wrapped, false) ||
        wrapped.empty()) {
        ORV_LOG(3) << st_className
                   << ": Failed to encrypt the encryption key; keeping the previous one of contactId=" << contactId;
        return false;
    }
    if (!data::Contact::setEncryptedEncryptionKey(m_db, contactId, wrapped)) return false;
    // Storing the key queued the contact's Update for the server; unsent, it would hold back what
    // waits for the contact's requests to end (its display picture's).
    processContactListRequests();
    return true;
}

void QmtVazozizur::sendDeleteContactBlob(std::string const& address, std::string const& encryptedKey) {
    std::string key;
    std::string encryptedPin;
    if (!crypto::decryptPinData(m_profile.contactKey, encryptedKey, key, false) ||
        !crypto::encryptPin(key, m_profile.pin.text(), encryptedPin, true)) {
        ORV_LOG(2) << st_className << ": Unable to encrypt profile pin=" << m_profile.pin
                   << " using contact's encryptionKey; DeleteContactBlob will not be sent";
        return;
    }
    try {
        sendToContacts(orv::orv_im::DeleteContactBlob(encryptedPin), {orv::orv_im::Address(address)}, true, false,
                       Dequeue());
    } catch (std::exception const& e) {
        ORV_LOG(2) << st_className << ": Unable to send DeleteContactBlob to " << address << ": " << e.what();
    }
}

void QmtVazozizur::prv_receiveDeleteContactBlob(orv::orv_im::DeleteContactBlob const& message,
                                                orv::orv_im::Address const& source) {
    try {
        data::User::Fields fields;
        fields.pins = source.pins();
        data::Contact contact(m_db, fields);
        if (contact.user().clientVersion() >= pinCheckedClientVersion) {
            char const* const failed = ": Can't process DeleteContactBlob from ";
            if (!message.encryptedDevicePIN()) {
                ORV_LOG(2) << st_className << failed << contact << "; encryptedDevicePin is missing";
                return;
            }
            ORV_LOG(6) << st_className << ": Verifying encrypted device pin";
            std::string key;
            if (!crypto::decryptPinData(m_profile.contactKey, contact.encryptedEncryptionKey, key, false)) {
                ORV_LOG(2) << st_className << failed << contact << "; failed to decrypt contact's encryptionKey";
                return;
            }
            boost::optional<orv::pin::Pin> pin;
            try {
                pin = crypto::decryptPin(key, *message.encryptedDevicePIN());
            } catch (std::exception const& e) {
                ORV_LOG(2) << st_className << failed << contact
                           << "; verification of encrypted device pin failed: " << e.what();
                return;
            }
            // Only the PIN the message came from may remove the contact, and only one of its own.
            if (!contact.user().pins().count(*pin) || !source.pins().count(*pin)) {
                ORV_LOG(2) << st_className << failed << contact << "; decrypted device pin=" << *pin
                           << " does not match any of the contact's pins";
                return;
            }
        }
        data::CollateralChanges changes;
        {
            orv::db::OwnTransaction transaction(m_db.m_database);
            contact.remove(changes, false, true, false);
            transaction.commit();
        }
        processContactListRequests();
        m_uiVazozizur.sendCollateralChanges(changes);
        if (!changes.contactApps.empty()) m_platformReceiver.contactAppsRemoved(changes.contactApps);
    } catch (data::not_found const& e) {
        ORV_LOG(5) << st_className << ": Received DeleteContactBlob from " << source.text() << ": " << e.what()
                   << "; ignoring";
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't process DeleteContactBlob from " << source.text() << ": " << e.what();
        if (orv::db::isTransient(e.resultCode())) throw not_delivered(e.what(), true);
    }
}

}  // namespace pav::core
