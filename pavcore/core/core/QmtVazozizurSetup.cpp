// The setup-state driver and registration: from what the profile holds, which account request
// goes to the server next; the new, re- and recovery registration requests; the server's own
// re-registration request and the registration response.
#include "pavcore/core/core/QmtVazozizur.h"

#include "crypto/encryptedPin.h"
#include "crypto/exceptions.h"
#include "crypto/keystead/random.h"
#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/orvImTypeName.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Profile.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/RecoveryRegistrationRequest.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/Serializer.h"
#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::uint32_t const st_clientCapabilities = 5;
char const* const st_mccMnc = "-1";
std::uint8_t const st_newRegistration = 65;
std::uint8_t const st_reRegistration = 88;
std::uint8_t const st_recoveryRegistration = 89;

bool failed(QmtVazozizur::SendResult::type result) {
    return result == QmtVazozizur::SendResult::QueueFull || result == QmtVazozizur::SendResult::PermanentFailure ||
           result == QmtVazozizur::SendResult::NotRegistered;
}

std::string lowerHex(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

// What a failed registration response tells the UI; the identity-token failures also forget the
// identity.
struct ResultRow {
    orv::orv_im::ResultCode::type code;
    SetupError::type error;
    bool clearsIdentity;
};
ResultRow const st_registrationResults[] = {
    {orv::orv_im::ResultCode::UpgradeRequired, SetupError::UpgradeRequired, false},
    {orv::orv_im::ResultCode::ServerBusy, SetupError::TemporaryServerError, false},
    {orv::orv_im::ResultCode::DatabaseDown, SetupError::TemporaryServerError, false},
    {orv::orv_im::ResultCode::TemporaryServerFailure, SetupError::TemporaryServerError, false},
    {orv::orv_im::ResultCode::PlatformRegistrationTemporaryFailure, SetupError::TemporaryServerError, false},
    {orv::orv_im::ResultCode::InternalServerError, SetupError::TemporaryServerError, false},
    {orv::orv_im::ResultCode::RegistrationidWmidMismatched, SetupError::WmidMismatch, false},
    {orv::orv_im::ResultCode::PavWmidTokenAuthenticationFailedFormatInvalid, SetupError::PermanentServerError, true},
    {orv::orv_im::ResultCode::PavWmidTokenAuthenticationFailedAlgorithmUnexpected, SetupError::PermanentServerError,
     true},
    {orv::orv_im::ResultCode::PavWmidTokenAuthenticationFailedExpired, SetupError::PermanentServerError, true},
    {orv::orv_im::ResultCode::PavWmidTokenAuthenticationFailedPublicKeyMismatch, SetupError::PermanentServerError,
     true},
};
}  // namespace

std::int32_t QmtVazozizur::prv_nextRequestId() { return static_cast<std::int32_t>(m_idGenerator.next()); }

QmtVazozizur::StoreWait::~StoreWait() {
    // The retry holds the link: it may not run after it.
    if (retry) retry->m_cancelled = true;
}

void QmtVazozizur::updateSetupState() {
    try {
        orv::log::SaidOnce::Try const trying(m_storeWait.said);
        checkSetupState();
    } catch (orv::db::db_error const& e) {
        if (orv::db::isTransient(e.resultCode())) {
            prv_waitForStore(e.resultCode());
            return;
        }
        m_storeWait.said.clear();
        throw;
    }
    m_storeWait.said.clear();
    if (m_storeWait.failure == 0) return;
    m_storeWait.failure = 0;
    ORV_LOG(3) << st_className << ": The phone's storage takes the link's requests again";
}

void QmtVazozizur::prv_waitForStore(int resultCode) {
    // Said once, then quietly at each try.
    bool const full = orv::db::isFull(resultCode);
    ORV_LOG(m_storeWait.failure == 0 ? 3 : 6)
        << st_className << ": " << (full ? "The phone's storage is full" : "The phone's storage fails")
        << ": the link's next request waits until the store can record it, trying again every "
        << st_storeRetryMs / 1000 << " s";
    m_storeWait.failure = resultCode;
    if (m_storeWait.retry) return;
    m_storeWait.retry = prv_startTimer(
        [this] {
            m_storeWait.retry.reset();
            updateSetupState();
        },
        "setup state retry", st_storeRetryMs);
}

void QmtVazozizur::checkSetupState() {
    data::SetupState::type const state = m_profile.setupState();
    if (state != m_lastSetupState) {
        ORV_LOG(5) << st_className << ": Setup state changed from "
                   << static_cast<data::SetupState::type>(m_lastSetupState) << " to " << state;
        if (state == data::SetupState::Success) ORV_LOG(4) << st_className << ": PAV setup complete";
        sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, data::Profile::GlobalSetupState(m_profile),
                        protocol::SendArgs());
        m_platformReceiver.setupStateChanged(state);
        m_channelReceiver.setupStateChanged(state);
        m_lastSetupState = state;
    }
    if (state == data::SetupState::Success) {
        if (!m_profile.devicePinRegistered) {
            prv_sendReRegistrationRequest();
            return;
        }
        prv_sendUserProfileUpdateRequest();
        // The profile picture goes before the queue; the contacts' pictures and the client status
        // after it.
        if (m_profile.avatarState == 2) {
            prv_sendSetDisplayImage(boost::none);
        } else if (m_profile.avatarState == 1 && m_profile.address.registrationId()) {
            prv_requestAvatar(*m_profile.address.registrationId(), m_profile.registrationPassword,
                              m_profile.avatarHash);
        }
        processContactListRequests();
        if (data::ContactListRequest::isEmpty(m_db)) prv_requestDirtyAvatars();
        if (!prv_clientStatusPending()) prv_scheduleClientStatus(m_config.clientStatusSendDelay);
        return;
    }
    if (!m_profile.userInitiatedSetup) {
        if (m_profile.credentialsState() == data::Profile::WmidState::State::Unknown) return;
        if (m_profile.keyNegoEncryptionKey.empty()) {
            prv_reportSetupError(sendKeyNegoNego());
            return;
        }
        if (m_profile.address.registrationId()) return;
        prv_reportSetupError(prv_sendWmidAuthenticationRequest());
        return;
    }
    // Every account request carries values encrypted with the negotiated key: it comes first.
    if (m_profile.keyNegoEncryptionKey.empty()) {
        prv_reportSetupError(sendKeyNegoNego());
        return;
    }
    if (!m_profile.migrationEmailAddress.empty()) {
        prv_reportSetupError(sendEmailAuthenticationRequest());
        return;
    }
    bool const migration = m_profile.migrationRegistrationId && !m_profile.migrationEncryptedRegKey.empty();
    if (!m_profile.address.registrationId() && !migration) {
        prv_reportSetupError(prv_sendNewRegistrationRequest());
        return;
    }
    if (!m_profile.devicePinRegistered) {
        prv_reportSetupError(prv_sendReRegistrationRequest());
        return;
    }
    // The profile download goes first, the contact-list queue next, and the device switch after it.
    if (!m_profile.isProfileSetup) prv_reportSetupError(prv_sendUserProfileGetRequest());
    if (m_profile.contactListVersion == 0 && !processContactListRequests()) {
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
    }
    if (m_profile.contactListVersion != 0 && m_profile.migrationPin) prv_deviceSwitchStep();
}

boost::optional<SetupError::type> QmtVazozizur::prv_sendNewRegistrationRequest() {
    // One password per outstanding request: the server and the profile must hold the same one.
    for (auto const& entry : m_serverRequests) {
        if (entry.second.type == st_newRegistration) {
            ORV_LOG(5) << st_className << ": NewRegistrationRequest outstanding; not sending another";
            return boost::none;
        }
    }
    std::string bytes;
    try {
        crypto::keystead::appendRandom(m_crypto, bytes, 16);
    } catch (crypto::random_error const& e) {
        ORV_LOG(2) << st_className
                   << ": Unable to generate a password for the profile; NewRegistrationRequest will not be sent: "
                   << e.what();
        return SetupError::PermanentServerError;
    }
    data::Profile::Update update;
    update.registrationPassword = lowerHex(bytes);
    update.registrationPasswordSynced = false;
    if (!m_profile.save(update)) {
        ORV_LOG(2) << st_className
                   << ": Unable to generate a password for the profile; NewRegistrationRequest will not be sent";
        return SetupError::PermanentServerError;
    }
    std::string encryptedPin;
    std::string encryptedEcoId;
    if (!prv_encryptPinAndEcoId("NewRegistrationRequest", encryptedPin, encryptedEcoId)) {
        return SetupError::PermanentServerError;
    }
    orv::orv_im::NewRegistrationRequest const request(
        static_cast<orv::orv_im::ClientVersion::type>(m_profile.clientVersion), encryptedPin, m_profile.displayName,
        st_clientCapabilities, st_mccMnc, m_profile.registrationPassword,
        static_cast<std::uint32_t>(prv_nextRequestId()), boost::none, m_profile.clientBundle, m_profile.javaAppVersion,
        encryptedEcoId, m_profile.wmidToken);
    if (failed(sendServerRequest(request, true).first)) return SetupError::TemporaryServerError;
    return boost::none;
}

boost::optional<SetupError::type> QmtVazozizur::prv_sendReRegistrationRequest() {
    bool const migration = m_profile.migrationRegistrationId && !m_profile.migrationEncryptedRegKey.empty();
    if (!m_profile.address.registrationId() && !migration) {
        ORV_LOG(2) << st_className << ": Can't send ReRegistrationRequest without a registrationId, or migration data";
        return boost::none;
    }
    std::string encryptedPin;
    std::string encryptedEcoId;
    if (!prv_encryptPinAndEcoId("ReRegistrationRequest", encryptedPin, encryptedEcoId)) {
        return SetupError::PermanentServerError;
    }
    std::int64_t const registrationId =
        migration ? *m_profile.migrationRegistrationId : *m_profile.address.registrationId();
    std::string const& key = migration ? m_profile.migrationEncryptedRegKey : m_profile.registrationKey;
    auto const type = m_profile.migrationPin ? orv::orv_im::ReRegistrationType::DeviceSwitch
                                             : orv::orv_im::ReRegistrationType::Restore;
    ORV_LOG(5) << st_className << ": Sending ReRegistration for " << type << " using "
               << (migration ? "migration " : "") << "registrationId=" << registrationId;
    orv::orv_im::ReRegistrationRequest const request(
        static_cast<std::uint32_t>(prv_nextRequestId()),
        static_cast<orv::orv_im::ClientVersion::type>(m_profile.clientVersion), encryptedPin, registrationId, key,
        st_clientCapabilities, std::string(st_mccMnc), boost::none, m_profile.clientBundle, m_profile.javaAppVersion,
        boost::none, encryptedEcoId, m_profile.wmidToken, type);
    if (failed(sendServerRequest(request, true).first)) return SetupError::TemporaryServerError;
    return boost::none;
}

void QmtVazozizur::prv_sendRecoveryRegistrationRequest() {
    std::string encryptedPin;
    std::string encryptedEcoId;
    if (!prv_encryptPinAndEcoId("RecoveryRegistrationRequest", encryptedPin, encryptedEcoId)) {
        m_uiVazozizur.failSetup(SetupError::PermanentServerError);
        return;
    }
    std::string encryptedEmail;
    if (!prv_encryptMigrationEmail(encryptedEmail)) {
        ORV_LOG(2) << st_className << ": Unable to encrypt email=" << m_profile.migrationEmailAddress
                   << " using KeyNego encryption key; RecoveryRegistrationRequest will not be sent";
        m_uiVazozizur.failSetup(SetupError::PermanentServerError);
        return;
    }
    orv::orv_im::RecoveryRegistrationRequest const request(
        static_cast<orv::orv_im::ClientVersion::type>(m_profile.clientVersion), encryptedPin, st_clientCapabilities,
        st_mccMnc, encryptedEmail, static_cast<std::uint32_t>(prv_nextRequestId()), encryptedEcoId, m_profile.wmidToken,
        m_profile.clientBundle, m_profile.javaAppVersion);
    if (failed(sendServerRequest(request, true).first)) prv_reportSetupError(SetupError::TemporaryServerError);
}

void QmtVazozizur::prv_receiveReRegistrationRequest(orv::orv_im::ReRegistrationRequest const& message,
                                                    orv::qmt::Endpoint const&) {
    if (!message.encryptedDevicePIN() || !message.registrationId()) {
        ORV_LOG(4) << st_className << ": ReRegistrationRequest missing required fields:"
                   << (message.encryptedDevicePIN() ? "" : " encryptedDevicePIN")
                   << (message.registrationId() ? "" : " registrationId");
        return;
    }
    auto const& own = m_profile.address.registrationId();
    if (!own || *own != *message.registrationId()) {
        ORV_LOG(4) << st_className << ": ReRegistrationRequest registrationId=" << *message.registrationId()
                   << " does not match profile registrationId=" << (own ? std::to_string(*own) : std::string())
                   << "; ignoring request";
        return;
    }
    std::string decrypted;
    try {
        decrypted = crypto::decryptPin(m_profile.keyNegoEncryptionKey, *message.encryptedDevicePIN()).text();
    } catch (crypto::pin_encryption_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to decrypt ReRegistrationRequest encryptedDevicePIN="
                   << lowerHex(*message.encryptedDevicePIN()) << ": " << e.what() << "; ignoring " << message;
        return;
    }
    if (decrypted != m_profile.pin.text()) {
        ORV_LOG(4) << st_className << ": ReRegistrationRequest decrypted Pin=" << decrypted
                   << " doesn't match profile Pin=" << m_profile.pin.text() << "; ignoring " << message;
        return;
    }
    data::Profile::Update update;
    update.suid = message.registeredSUID() ? *message.registeredSUID() : std::string();
    if (message.registeredGUID()) update.guid = *message.registeredGUID();
    if (!m_profile.save(update)) {
        ORV_LOG(2) << st_className << ": Can't record GUID and SUID for re-registration";
        return;
    }
    orv::orv_im::ReRegistrationRequest const answer(
        static_cast<std::uint32_t>(prv_nextRequestId()),
        static_cast<orv::orv_im::ClientVersion::type>(m_profile.clientVersion), *message.encryptedDevicePIN(),
        m_profile.address.registrationId(), m_profile.registrationKey, st_clientCapabilities, std::string(st_mccMnc),
        boost::none, m_profile.clientBundle, m_profile.javaAppVersion, boost::none, boost::none, boost::none,
        orv::orv_im::ReRegistrationType::ServerRequested);
    sendServerRequest(answer, true);
}

bool QmtVazozizur::prv_clearWmidIdentity() {
    data::Profile::Update update;
    update.wmidEcoId = std::string();
    update.wmidToken = std::string();
    return m_profile.save(update);
}

void QmtVazozizur::prv_receiveRegistrationResponse(orv::orv_im::RegistrationResponse const& message,
                                                   orv::qmt::Endpoint const& source) {
    namespace im = orv::orv_im;
    auto const found = m_serverRequests.find(static_cast<std::int32_t>(message.requestId()));
    if (found == m_serverRequests.end()) {
        m_platformReceiver.receiveRegistrationResponse(message);
        return;
    }
    std::uint8_t const answered = found->second.type;
    m_serverRequests.erase(found);
    std::string const requestName = orvImTypeName(answered);
    im::ResultCode::type const code = message.resultCode();
    if (code == im::ResultCode::InvalidCredentials || code == im::ResultCode::InvalidSessionKey) {
        ORV_LOG(5) << st_className << ": Received RegistrationResponse resultCode=" << code
                   << " in response to message=" << requestName;
        if (m_profile.setupState() == data::SetupState::Success) {
            m_profile.reset();
            sendListElement(m_uiVazozizur, protocol::ListMessage::listElements, m_profile, protocol::SendArgs());
        } else {
            m_uiVazozizur.failSetup(SetupError::PermanentServerError);
        }
        return;
    }
    if (code != im::ResultCode::Ok) {
        ORV_LOG(4) << st_className << ": RegistrationResponse failure resultCode=" << code
                   << " in response to message=" << requestName;
        SetupError::type error = SetupError::PermanentServerError;
        for (ResultRow const& row : st_registrationResults) {
            if (row.code != code) continue;
            error = row.error;
            if (row.clearsIdentity) {
                if (!prv_clearWmidIdentity()) {
                    ORV_LOG(2) << st_className
                               << ": Couldn't clear WMID ecoId, and token in response to resultCode=" << code
                               << " in response to message=" << requestName << "; ignored error";
                }
            }
        }
        m_uiVazozizur.failSetup(error);
        return;
    }
    if (answered != st_newRegistration && answered != st_reRegistration && answered != st_recoveryRegistration) {
        ORV_LOG(4) << st_className << ": Received RegistrationResponse resultCode=" << code
                   << " in response to unexpected message=" << requestName << "; ignoring";
        return;
    }
    if (!message.registrationId() || !message.encryptedRegistrationKey()) {
        ORV_LOG(4) << st_className << ": RegistrationResponse missing required fields:"
                   << (message.registrationId() ? "" : " registrationId")
                   << (message.encryptedRegistrationKey() ? "" : " encryptedRegistrationKey");
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        return;
    }
    data::Profile::Update update;
    try {
        if (answered == st_newRegistration) {
            data::Category const category = data::Category::ensure(m_db, 1, "Contacts", true);
            data::ContactListRequest::addForCategory(m_db, category.id, data::ContactListRequest::Type::Add);
            sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, category, protocol::SendArgs());
            std::string element;
            protocol::writeInt64Global("defaultCategory", data::Category::loadDefault(m_db).id, element);
            m_uiVazozizur.sendGlobal(element);
            update.isProfileSetup = true;
        } else {
            data::ContactListRequest::addRestore(m_db);
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Couldn't setup ContactList after registration: " << e.what();
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        return;
    }
    update.registrationId = boost::optional<std::int64_t>(*message.registrationId());
    update.registrationKey = *message.encryptedRegistrationKey();
    if (message.registeredGUID()) update.guid = *message.registeredGUID();
    if (message.registeredSUID()) update.suid = *message.registeredSUID();
    update.pins = std::set<orv::pin::Pin>{m_profile.pin};
    update.migrationEmailAddress = std::string();
    update.migrationEmailAuthToken = std::string();
    update.migrationRegistrationId = boost::optional<std::int64_t>();
    update.migrationEncryptedRegKey = std::string();
    if (!m_profile.save(update)) {
        ORV_LOG(2) << st_className << ": Couldn't save result of successful registration";
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        return;
    }
    ORV_LOG(6) << st_className << ": Registered from " << source;
    m_serializer =
        std::make_unique<orv::orv_im::Serializer>(m_profile.clientVersion, m_profile.address.registrationId());
    checkSetupState();
}

}  // namespace pav::core
