// E-mail recovery of an account (presence check, authentication e-mail, token, old device's PIN)
// and the identity-account request. Tokens reach the log by size only.
#include "pavcore/core/core/QmtVazozizur.h"

#include "crypto/encryptedPin.h"
#include "crypto/exceptions.h"
#include "pavcore/core/core/EmailMigrationListener.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Profile.h"
#include "protocol/orv_im/EmailAuthenticationRequest.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/WmidAuthenticationRequest.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"

#include <boost/shared_ptr.hpp>
#include "runtime/log/SlogHelper.h"

#include <chrono>
#include <memory>
#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::uint8_t const st_recoveryRegistration = 89;

namespace im = orv::orv_im;

bool failed(QmtVazozizur::SendResult::type result) {
    return result == QmtVazozizur::SendResult::QueueFull || result == QmtVazozizur::SendResult::PermanentFailure ||
           result == QmtVazozizur::SendResult::NotRegistered;
}

bool isWmidTokenFailure(im::ResultCode::type code) {
    return code >= im::ResultCode::PavWmidTokenAuthenticationFailedFormatInvalid &&
           code <= im::ResultCode::PavWmidTokenAuthenticationFailedPublicKeyMismatch;
}
}  // namespace

boost::optional<SetupError::type> QmtVazozizur::sendEmailAuthenticationRequest() {
    ORV_LOG(6) << st_className << ": sendEmailAuthenticationRequest email=" << m_profile.migrationEmailAddress;
    std::string encryptedPin;
    std::string encryptedEmail;
    if (!prv_encryptPinAndEmail(encryptedPin, encryptedEmail)) return SetupError::PermanentServerError;
    boost::optional<std::string> key;
    if (!m_profile.registrationKey.empty()) key = m_profile.registrationKey;
    boost::optional<std::string> token;
    auto action = im::EmailAuthenticationAction::CheckPresence;
    if (!m_profile.migrationEmailAuthToken.empty()) {
        for (auto const& entry : m_serverRequests) {
            if (entry.second.type != st_recoveryRegistration) continue;
            ORV_LOG(5) << st_className
                       << ": Not sending EmailAuthenticationRequest because there is a RecoveryRegistrationRequest "
                          "outstanding";
            return boost::none;
        }
        action = im::EmailAuthenticationAction::VerifyToken;
        token = m_profile.migrationEmailAuthToken;
    }
    im::EmailAuthenticationRequest const request(
        action, encryptedPin, encryptedEmail, static_cast<std::uint32_t>(prv_nextRequestId()),
        m_profile.address.registrationId(), key, boost::none, boost::none, token);
    if (failed(sendServerRequest(request, true).first)) return SetupError::TemporaryServerError;
    return boost::none;
}

void QmtVazozizur::prv_receiveEmailAuthenticationResponse(im::EmailAuthenticationResponse const& message,
                                                          orv::qmt::Endpoint const&) {
    std::uint32_t const now = m_clock.seconds();
    auto const action = message.action();
    if (message.resultCode() != im::ResultCode::Ok) {
        ORV_LOG(2) << st_className << ": Error resultCode=" << message.resultCode() << " received when processing "
                   << message;
        SetupError::type error = SetupError::TemporaryServerError;
        if (message.resultCode() == im::ResultCode::EmailAuthenticationFailed) {
            error = action == im::EmailAuthenticationAction::VerifyToken ? SetupError::PermanentServerError
                                                                         : SetupError::EmailNotValid;
        }
        m_uiVazozizur.failSetup(error);
        return;
    }
    if (action == im::EmailAuthenticationAction::CheckPresence) {
        if (message.checkPresenceResponseCode() != im::EmailAuthenticationPresenceResponseCode::Found) {
            ORV_LOG(5) << st_className << ": Received EmailAuthenticationResponse action=" << action
                       << " with CheckPresenceResponseCode=NotFound; sending error to UI";
            m_uiVazozizur.failSetup(SetupError::EmailNotValid);
            return;
        }
        ORV_LOG(5) << st_className << ": Received successful EmailAuthenticationResponse action=" << action
                   << "; requesting authentication email from PAV Server";
        if (!m_emailMigrationListener && m_createEmailMigrationListener) {
            m_emailMigrationListener = m_createEmailMigrationListener(
                [this](std::string const& token) { prv_onEmailAuthenticationToken(token); });
        }
        if (!m_emailMigrationListener) {
            ORV_LOG(2) << st_className << ": Failed to construct EmailMigrationClient";
            m_uiVazozizur.failSetup(SetupError::PermanentServerError);
            return;
        }
        if (m_lastAuthenticationEmailRequest > now) {
            ORV_LOG(4) << st_className
                       << ": Not sending request for validation email because the last request timestamp is in the "
                          "future; resetting timestamp to now";
            m_lastAuthenticationEmailRequest = now;
            return;
        }
        auto const retryDelay =
            static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(m_config.retryDelay).count());
        if (now - m_lastAuthenticationEmailRequest < retryDelay) {
            ORV_LOG(5) << st_className
                       << ": Not sending request for validation email because another one was requested recently";
            return;
        }
        std::string encryptedPin;
        std::string encryptedEmail;
        if (!prv_encryptPinAndEmail(encryptedPin, encryptedEmail)) return;
        std::string const requestText = std::to_string(now);
        m_emailMigrationListener->setExpectedRequestId(requestText);
        boost::optional<std::string> key;
        if (!m_profile.registrationKey.empty()) key = m_profile.registrationKey;
        im::EmailAuthenticationRequest const request(
            im::EmailAuthenticationAction::RequestAuthenticationEmail, encryptedPin, encryptedEmail,
            static_cast<std::uint32_t>(prv_nextRequestId()), m_profile.address.registrationId(), key,
            m_profile.migrationEmailSubject, m_profile.migrationEmailBody + "\n\n" + requestText + "\n", boost::none);
        SendResult::type const result = sendServerRequest(request, true).first;
        if (result != SendResult::Sent && result != SendResult::Queued) {
            m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        }
        return;
    }
    if (action == im::EmailAuthenticationAction::RequestAuthenticationEmail) {
        ORV_LOG(5) << st_className
                   << ": Received successful response when requesting authentication email; waiting "
                      "for email";
        m_lastAuthenticationEmailRequest = now;
        // The mail can come before this answer; its token could not go while the request was open.
        if (!m_profile.migrationEmailAuthToken.empty()) checkSetupState();
        return;
    }
    if (action == im::EmailAuthenticationAction::VerifyToken) {
        if (!message.encryptedOldDevicePIN()) {
            ORV_LOG(4) << st_className
                       << ": EmailAuthenticationResponse VerifyToken missing required field: EncryptedOldDevicePin";
            m_uiVazozizur.failSetup(SetupError::PermanentServerError);
            return;
        }
        boost::optional<orv::pin::Pin> oldPin;
        try {
            oldPin = crypto::decryptPin(m_profile.keyNegoEncryptionKey, *message.encryptedOldDevicePIN());
        } catch (crypto::pin_encryption_error const&) {
            ORV_LOG(2) << st_className
                       << ": Failed to decrypt EmailAuthenticationResponse EncryptedOldDevicePin; sending error to UI";
            m_uiVazozizur.failSetup(SetupError::PermanentServerError);
            return;
        }
        ORV_LOG(5) << st_className << ": Received oldDevicePin=" << oldPin->text() << " in EmailAuthenticationResponse";
        data::Profile::Update update;
        update.migrationPin = oldPin;
        if (!m_profile.save(update)) {
            ORV_LOG(2) << st_className
                       << ": Failed to record OldDevicePin in EmailAuthenticationResponse; sending error to UI";
            m_uiVazozizur.failSetup(SetupError::PermanentServerError);
            return;
        }
        ORV_LOG(6) << st_className
                   << ": Validated EmailAuthenticationToken in EmailAuthenticationResponse; sending "
                      "RecoveryRegistrationRequest";
        prv_sendRecoveryRegistrationRequest();
        return;
    }
    ORV_LOG(5) << st_className << ": Received unexpected action=" << action << "; ignoring " << message;
}

void QmtVazozizur::prv_onEmailAuthenticationToken(std::string const& token) {
    // The listener is inside its own callback: it goes on the next turn of the loop.
    std::shared_ptr<EmailMigrationListener> listener(std::move(m_emailMigrationListener));
    m_loop.schedule(boost::shared_ptr<orv::io::TimerTask>(
        new orv::io::TimerTask([listener] {}, "Deleting EmailMigrationListener", boost::posix_time::seconds(0), false,
                               false, orv::io::TimePoint::now())));
    if (token.empty()) {
        ORV_LOG(2) << st_className << ": Parsed empty email authentication token";
        m_uiVazozizur.failSetup(SetupError::PermanentServerError);
        return;
    }
    ORV_LOG(6) << st_className << ": Storing email authentication token size=" << token.size();
    data::Profile::Update update;
    update.migrationEmailAuthToken = token;
    if (!m_profile.save(update)) {
        ORV_LOG(2) << st_className << ": Could not record email authentication token";
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        return;
    }
    checkSetupState();
}

boost::optional<SetupError::type> QmtVazozizur::prv_sendWmidAuthenticationRequest() {
    std::string encryptedPin;
    std::string encryptedEcoId;
    if (!prv_encryptPinAndEcoId("WmidAuthenticationRequest", encryptedPin, encryptedEcoId)) {
        return SetupError::PermanentServerError;
    }
    im::WmidAuthenticationRequest const request(encryptedPin, encryptedEcoId, m_profile.wmidToken,
                                                static_cast<std::uint32_t>(prv_nextRequestId()));
    if (failed(sendServerRequest(request, true).first)) return SetupError::PermanentServerError;
    return boost::none;
}

void QmtVazozizur::prv_sendWmidState(bool verified) {
    sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, data::Profile::WmidState(m_profile, verified),
                    protocol::SendArgs());
}

void QmtVazozizur::prv_receiveWmidAuthenticationResponse(im::WmidAuthenticationResponse const& message,
                                                         orv::qmt::Endpoint const&) {
    im::ResultCode::type const code = message.resultCode();
    if (isWmidTokenFailure(code)) {
        m_uiVazozizur.failSetup(SetupError::PermanentServerError);
        if (!prv_clearWmidIdentity()) {
            ORV_LOG(2) << st_className
                       << ": Couldn't clear WMID ecoId, and token in response to WmidAuthenticationResponse resultCode="
                       << code;
            return;
        }
        prv_sendWmidState(false);
        ORV_LOG(4) << st_className << ": WmidAuthenticationResponse failure resultCode=" << code;
        return;
    }
    if (code != im::ResultCode::Ok) {
        ORV_LOG(4) << st_className << ": WmidAuthenticationResponse failure resultCode=" << code;
        m_uiVazozizur.failSetup(SetupError::PermanentServerError);
        return;
    }
    if (!message.registrationId() || !message.encryptedRegistrationKey()) {
        data::Profile::Update update;
        update.pins = std::set<orv::pin::Pin>();
        sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, update, protocol::SendArgs());
        prv_sendWmidState(true);
        return;
    }
    data::Profile::Update update;
    update.registrationId = boost::optional<std::int64_t>(*message.registrationId());
    update.registrationKey = *message.encryptedRegistrationKey();
    std::set<orv::pin::Pin> pins;
    for (std::string const& entry : message.encryptedPins()) {
        try {
            pins.insert(crypto::decryptPin(m_profile.keyNegoEncryptionKey, entry));
        } catch (crypto::pin_encryption_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to decrypt encryptedPins pin=" << entry
                       << " in WmidAuthenticationResponse using KeyNego encryption key: " << e.what();
            m_uiVazozizur.failSetup(SetupError::PermanentServerError);
            return;
        }
    }
    bool const restore = pins.empty() || pins.count(m_profile.pin) != 0;
    if (restore) {
        if (pins.empty()) update.migrationPin = boost::optional<orv::pin::Pin>();
        update.userInitiatedSetup = true;
    } else {
        update.pins = pins;
        update.migrationPin = boost::optional<orv::pin::Pin>(*pins.begin());
    }
    if (!m_profile.save(update)) {
        ORV_LOG(2) << st_className << ": Couldn't save profile updates received in WmidAuthenticationResponse";
        m_uiVazozizur.failSetup(SetupError::PermanentServerError);
        return;
    }
    if (restore) {
        prv_sendWmidState(false);
        ORV_LOG(5) << st_className << ": Restoring PAV account since this device is already associated with the WMID";
        checkSetupState();
        return;
    }
    sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, update, protocol::SendArgs());
    prv_sendWmidState(true);
}

}  // namespace pav::core
