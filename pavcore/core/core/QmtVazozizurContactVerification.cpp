// Checking that traffic comes from a contact's current device: the packet-header check of text
// messages, the device profiles asked of the server when it fails, a contact's verification
// answers and the registration data a contact sends us.
#include "pavcore/core/core/QmtVazozizur.h"

#include "crypto/encryptedPin.h"
#include "crypto/exceptions.h"
#include "pavcore/core/core/ConversationReceiver.h"
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/detail/md5Hex.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/DeviceProfile.h"
#include "protocol/orv_im/DeviceProfileRequest.h"
#include "protocol/orv_im/DeviceProfileResponse.h"
#include "protocol/orv_im/RegistrationInfo.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <ostream>
#include <set>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
// A contact is asked about at most once a day.
std::uint32_t const st_deviceProfileInterval = 86400;

}  // namespace

QmtVazozizur::DeviceProfileTimers::~DeviceProfileTimers() {
    // The callbacks hold the link: none may run after it.
    for (auto& entry : byRegId) entry.second->m_cancelled = true;
}

void QmtVazozizur::prv_checkPacketHeaderSource(orv::orv_im::Address const& source, std::string const& pin) {
    if (!source.registrationId()) return;
    std::int64_t const regId = *source.registrationId();
    std::string contactText;
    std::string password;
    boost::optional<data::Contact::DeviceProfileRequest> request;
    try {
        // Nearly every datagram comes from the one pin its contact has: one row tells that.
        if (data::Contact::hasSolePin(m_db, regId, pin)) return;
        data::Contact const contact = data::Contact::byRegId(m_db, regId);
        if (contact.pin().text() == pin) return;
        std::ostringstream text;
        text << contact;
        contactText = text.str();
        password = contact.registrationPassword;
        if (!data::Contact::deviceProfileRequest(m_db, regId, request)) return;
        // An answer that never came does not keep the contact blocked.
        if (request && prv_deviceProfileRequestExpired(regId)) {
            prv_unblockContact(regId, request->requestId, "was not answered; keeping its pins");
            request.reset();
        }
    } catch (data::not_found const&) {
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Error loading contact to check TextMessage PacketHeader source: " << e.what()
                   << "; continuing to process TextMessage";
        return;
    }
    if (request) {
        ORV_LOG(4) << st_className << ": Received TextMessage with PacketHeader source " << source.text()
                   << " that differs from " << contactText
                   << " while DeviceProfileRequest is outstanding; sending Failed ContactVerification";
        sendFailedContactVerification(source);
    } else {
        ORV_LOG(4) << st_className << ": Received TextMessage with PacketHeader source " << source.text()
                   << " that differs from " << contactText << "; requesting DeviceProfile and blocking contact";
        prv_sendDeviceProfileRequest(source, orv::pin::Pin(pin), regId, password);
    }
    throw not_delivered("PacketHeader mismatch");
}

bool QmtVazozizur::prv_deviceProfileRequestExpired(std::int64_t regId) {
    std::uint32_t const now = m_clock.seconds();
    std::uint32_t const sent = data::Contact::loadDeviceProfileRequestTimestamp(m_db, regId);
    auto const timeout =
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(m_config.retryDelay).count());
    return sent > now || now - sent >= timeout;
}

void QmtVazozizur::prv_unblockContact(std::int64_t regId, std::int32_t requestId, char const* why) {
    ORV_LOG(4) << st_className << ": DeviceProfileRequest for contact registrationId=" << regId << " " << why
               << "; unblocking contact";
    auto const timer = m_deviceProfileTimers.byRegId.find(regId);
    if (timer != m_deviceProfileTimers.byRegId.end()) {
        timer->second->m_cancelled = true;
        m_deviceProfileTimers.byRegId.erase(timer);
    }
    // A later request may go out at once.
    prv_removeRequest(requestId);
    data::Contact::clearDeviceProfileRequest(m_db, regId);
    m_anyOutgoingTrafficBlocked = data::Contact::anyOutgoingTrafficBlocked(m_db);
}

void QmtVazozizur::prv_sendDeviceProfileRequest(orv::orv_im::Address const& address, orv::pin::Pin const& pin,
                                                std::int64_t regId, std::string const& password) {
    if (!m_profile.address.registrationId()) {
        ORV_LOG(2) << st_className << ": Can't send DeviceProfileRequest without a registrationId";
        return;
    }
    try {
        std::uint32_t const now = m_clock.seconds();
        std::uint32_t const last = data::Contact::loadDeviceProfileRequestTimestamp(m_db, regId);
        if (last > now) {
            // A clock that went back must not keep the contact unchecked (or blocked) for ever:
            // the request goes now, and its answer or its time-out lifts the block.
            ORV_LOG(4) << st_className
                       << ": DeviceProfileRequest timestamp is in the future for contact registrationId=" << regId
                       << "; resetting timestamp to now";
        } else if (now - last < st_deviceProfileInterval) {
            ORV_LOG(4) << st_className << ": DeviceProfileRequest was sent less than 24 hours ago for contact "
                       << "registrationId=" << regId << "; sending Failed ContactVerification";
            sendFailedContactVerification(address);
            return;
        }
        std::int32_t const requestId = prv_nextRequestId();
        orv::orv_im::DeviceProfileRequest const request(*m_profile.address.registrationId(), m_profile.registrationKey,
                                                        regId, password, static_cast<std::uint32_t>(requestId));
        if (sendServerRequest(request, false).first != SendResult::Sent) return;
        if (!data::Contact::setDeviceProfileRequest(m_db, regId, data::Contact::DeviceProfileRequest{requestId, pin},
                                                    now)) {
            ORV_LOG(3) << st_className << ": Could not block the contact registrationId=" << regId
                       << " or record the requestId and timestamp for DeviceProfileRequest that was sent; "
                          "DeviceProfileResponse will be ignored";
            return;
        }
        m_anyOutgoingTrafficBlocked = true;
        auto& timer = m_deviceProfileTimers.byRegId[regId];
        if (timer) timer->m_cancelled = true;
        timer = prv_startTimer(
            [this, regId, requestId] {
                m_deviceProfileTimers.byRegId.erase(regId);
                boost::optional<data::Contact::DeviceProfileRequest> recorded;
                if (data::Contact::deviceProfileRequest(m_db, regId, recorded) && recorded &&
                    recorded->requestId == requestId) {
                    prv_unblockContact(regId, requestId, "was not answered; keeping its pins");
                }
            },
            "DeviceProfileRequest time-out",
            std::chrono::duration_cast<std::chrono::milliseconds>(m_config.retryDelay).count());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className
                   << ": Could not retrieve DeviceProfileRequestTimestamp for contact registrationId=" << regId
                   << "; failing request to send DeviceProfileRequest: " << e.what();
    }
}

void QmtVazozizur::prv_receiveDeviceProfileResponse(orv::orv_im::DeviceProfileResponse const& message) {
    namespace im = orv::orv_im;
    auto const regId = static_cast<std::int64_t>(message.userRegistrationId());
    try {
        boost::optional<data::Contact::DeviceProfileRequest> recorded;
        if (!data::Contact::deviceProfileRequest(m_db, regId, recorded)) {
            ORV_LOG(2) << st_className
                       << ": Can't process DeviceProfileResponse for contact with registrationId=" << regId
                       << "; failed to retrieve outstanding request";
            return;
        }
        if (!recorded ||
            static_cast<std::uint32_t>(recorded->requestId) != static_cast<std::uint32_t>(message.requestId())) {
            ORV_LOG(4) << st_className
                       << ": Received DeviceProfileResponse with unrecognized requestId=" << message.requestId()
                       << "; ignoring";
            return;
        }
        if (message.resultCode() != im::ResultCode::Ok) {
            ORV_LOG(4) << st_className << ": DeviceProfileResponse failure resultCode=" << message.resultCode();
            prv_unblockContact(regId, recorded->requestId, "failed; keeping its pins");
            return;
        }
        prv_unblockContact(regId, recorded->requestId, "was answered");
        data::Contact contact = data::Contact::byRegId(m_db, regId);
        std::set<orv::pin::Pin> pins;
        try {
            for (auto const& profile : message.deviceProfile()) {
                pins.insert(crypto::decryptPin(m_profile.keyNegoEncryptionKey, profile->encryptedPin()));
            }
        } catch (std::exception const&) {
            ORV_LOG(2) << st_className
                       << ": Can't process DeviceProfileResponse; failed to decrypt DeviceProfile encryptedPin";
            return;
        }
        orv::pin::Pin const& requested = recorded->pin;
        orv::pin::Pin const current = contact.pin();
        if (pins.empty()) {
            ORV_LOG(4) << st_className << ": Received DeviceProfileResponse for contact registrationId=" << regId
                       << " without any device profile; keeping its pins";
            return;
        }
        orv::pin::Pin newPin = *pins.begin();
        if (pins.count(requested)) {
            ORV_LOG(5) << st_className << ": Received DeviceProfileResponse for contact registrationId=" << regId
                       << " containing the requested pin=" << requested << "; assigning new pin";
            newPin = requested;
        } else if (pins.count(current)) {
            ORV_LOG(4) << st_className << ": Received DeviceProfileResponse for contact registrationId=" << regId
                       << " that does not contain the requested pin=" << requested << "; refusing to update their pin";
            return;
        } else {
            ORV_LOG(5) << st_className << ": Received DeviceProfileResponse for contact registrationId=" << regId
                       << " that does not contain either the requested pin=" << requested
                       << ", or the current pin=" << current << "; assigning registered pin=" << newPin;
        }
        data::CollateralChanges changes;
        if (!contact.replacePins(newPin, changes, true)) {
            ORV_LOG(2) << st_className << ": Can't update DeviceProfile(s) for contact, registrationId=" << regId;
            return;
        }
        if (!changes.empty()) m_uiVazozizur.sendCollateralChanges(changes);
        data::User const user(m_db, contact.user().id());
        sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, user, protocol::SendArgs());
        sendProfileApps(user.address(), 0);
        processContactListRequests();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't process DeviceProfileResponse for contact with registrationId=" << regId
                   << ": " << e.what();
    }
}

void QmtVazozizur::prv_receiveContactVerification(orv::orv_im::ContactVerification const& message,
                                                  data::User const& user, data::Contact const& contact) {
    namespace im = orv::orv_im;
    if (message.state() && *message.state() == im::ContactVerificationState::Failed) {
        ORV_LOG(5) << st_className << ": Received Failed ContactVerification from " << user;
        try {
            boost::optional<data::Conversation> conversation;
            boost::optional<data::TextMessage> reInvite;
            {
                orv::db::OwnTransaction transaction(m_db.m_database);
                std::unique_ptr<data::Participant> party;
                conversation.emplace(
                    data::Conversation::constructInbound(m_db, user, boost::none, boost::none, &party));
                reInvite.emplace(data::TextMessage::createWithoutContent(m_db, *conversation, *party, true,
                                                                         data::TextMessage::Type::ContactReInvite));
                transaction.commit();
            }
            m_conversationManager.announceStored(*conversation, *reInvite);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to request " << user
                       << " be re-invited to the user's contact list: " << e.what();
        }
        return;
    }
    if (message.isRequest() || !message.message() ||
        *message.message() != InvitationManager::st_clientVersionRequestMsg) {
        ORV_LOG(4) << st_className << ": Unable to process " << message << " from " << user
                   << "; no support for received message";
        return;
    }
    char const* const failed = ": Unable to process ContactVerification response for clientVersionRequest from ";
    if (!message.clientVersion()) {
        ORV_LOG(6) << st_className << ": Received ContactVerification response for clientVersionRequest from " << user
                   << " without a client version; assuming client version is old";
        return;
    }
    if (!message.hash()) {
        ORV_LOG(4) << st_className << failed << user << "; missing required verification hash";
        return;
    }
    // The expected hash proves the registration password: it stays out of the log.
    std::string const expected =
        detail::md5Hex(InvitationManager::st_clientVersionRequestMsg + m_profile.registrationPassword);
    if (expected.empty() || *message.hash() != expected) {
        ORV_LOG(4) << st_className << failed << user << "; verification hash=" << *message.hash()
                   << " does not match expected=(hidden)";
        return;
    }
    im::ClientVersion::type const version = *message.clientVersion();
    try {
        data::User updated(m_db, user.id());
        {
            orv::db::OwnTransaction transaction(m_db.m_database);
            data::User::Fields fields;
            fields.setClientVersion(version);
            updated.apply(fields);
            data::ContactListRequest::addUpdate(m_db, contact.id, boost::none);
            transaction.commit();
        }
        processContactListRequests();
        ORV_LOG(6) << st_className << ": Updated client version for " << user << " to version=" << version;
        sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, updated, protocol::SendArgs());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << failed << user << "; failed to update client version to=" << version << ": "
                   << e.what();
    }
}

void QmtVazozizur::prv_receiveRegistrationInfo(orv::orv_im::RegistrationInfo const& message, std::string const& pin) {
    try {
        data::Contact contact(m_db, orv::pin::Pin(pin));
        auto const regId = static_cast<std::int64_t>(message.registrationId());
        bool const changed = contact.registrationPassword != message.password() || contact.user().regId() != regId;
        if (!changed) return;
        data::CollateralChanges changes;
        if (!contact.setRegistrationPassword(message.password(), regId, changes)) {
            ORV_LOG(2) << st_className << ": Failed to update registration id and password for contact, pin=" << pin;
            return;
        }
        ORV_LOG(5) << st_className << ": Updated registration id and password for " << contact;
        processContactListRequests();
        m_uiVazozizur.sendCollateralChanges(changes);
        if (!changes.contactApps.empty()) m_platformReceiver.contactAppsRemoved(changes.contactApps);
    } catch (data::not_found const&) {
        ORV_LOG(5) << st_className << ": Ignoring RegistrationInfo message from non-contact with pin=" << pin;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Failed to update registration id and password for contact, pin=" << pin << ": "
                   << e.what();
    }
}

}  // namespace pav::core
