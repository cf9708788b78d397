// Key negotiation with the vazozizur server on the KEYNEGO socket (Nego, Serx, Devy and the empty
// acknowledgement), and the encryption of PINs, account ids and addresses with the agreed key.
// The agreed keys never reach the log: only their sizes do.
#include "pavcore/core/core/QmtVazozizur.h"

#include "crypto/encryptedPin.h"
#include "crypto/exceptions.h"
#include "crypto/key_nego/Devy.h"
#include "crypto/key_nego/Nego.h"
#include "crypto/key_nego/ServerCertificate.h"
#include "crypto/key_nego/Serx.h"
#include "crypto/key_nego/exceptions.h"
#include "crypto/keystead/random.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "runtime/log/SlogHelper.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <locale>
#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::size_t const st_keySize = 32;

std::string hexOf(char const* data, std::size_t size) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        auto const byte = static_cast<unsigned char>(data[i]);
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}
}  // namespace

orv::qmt::SendResult::type QmtVazozizur::prv_sendKeyNego(orv::qmt::MessageOut const& message) {
    if (m_profile.isBlocked) {
        ORV_LOG(3) << st_className << ": Admin blocked; dropping outbound KeyNego message";
        return orv::qmt::SendResult::PermanentFailure;
    }
    return m_sendKeyNego(message);
}

boost::optional<std::uint32_t> QmtVazozizur::prv_sendKeyNegoMessage(char const* name,
                                                                    orv::qmt::Endpoint const& endpoint,
                                                                    std::string const& bytes,
                                                                    std::string const& printed) {
    ORV_LOG(5) << st_className << ": Sending KeyNego " << name << " to " << endpoint;
    ORV_LOG(7) << st_className << ": Sending to " << endpoint << ":\n" << printed;
    std::uint32_t const id = prv_nextId();
    orv::qmt::MessageOut const out(endpoint, id, bytes.data(), static_cast<std::uint32_t>(bytes.size()), false,
                                   boost::none);
    orv::qmt::SendResult::type const status = prv_sendKeyNego(out);
    if (status != orv::qmt::SendResult::Ok) {
        ORV_LOG(2) << st_className << ": Unable to send KeyNego " << name << ": " << status;
        return boost::none;
    }
    return id;
}

boost::optional<SetupError::type> QmtVazozizur::sendKeyNegoNego() {
    if (m_keyNegoRequestTime != 0) {
        ORV_LOG(5) << st_className << ": KeyNego in progress, Nego will not be sent";
        return boost::none;
    }
    // Without the server's certificate there is nothing to negotiate with: the setting is named.
    if (key_nego::serverCertificate().empty()) {
        ORV_LOG(2) << st_className
                   << ": Can't start key negotiation: no server certificate; set keynego.serverCertificate in "
                      "pavcore.cfg to the server certificate's file";
        return SetupError::PermanentServerError;
    }
    std::string bytes;
    std::string printed;
    try {
        key_nego::Nego const nego(m_profile.clientBundle);
        key_nego::writeNego(nego, bytes);
        std::ostringstream text;
        text << nego;
        printed = text.str();
    } catch (key_nego::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to send KeyNego Nego: " << e.what();
        return SetupError::PermanentServerError;
    }
    boost::optional<std::uint32_t> const id =
        prv_sendKeyNegoMessage("Nego", orv::qmt::Endpoint(m_profile.guid, ""), bytes, printed);
    if (!id) return SetupError::PermanentServerError;
    m_keyNegoRequestId = *id;
    m_keyNegoRequestTime = m_clock.seconds();
    return boost::none;
}

void QmtVazozizur::prv_receiveKeyNego(orv::qmt::MessageIn const& message) {
    orv::qmt::Endpoint const& endpoint = message.from;
    if (m_keyNegoRequestTime == 0) {
        ORV_LOG(2) << st_className << ": Received unexpected KeyNego " << message << " payload["
                   << hexOf(message.data, message.size) << "]; ignoring";
        return;
    }
    if (message.size != 0) {
        key_nego::Serx serx;
        try {
            char const* position = message.data;
            auto const tolerance = boost::posix_time::microseconds(m_config.publicKeyTolerance.count());
            serx = key_nego::readSerx(position, message.data + message.size, tolerance, m_clock.seconds());
        } catch (key_nego::public_key_expired const& e) {
            ORV_LOG(2) << st_className << ": Received invalid KeyNego Serx: " << e.what();
            prv_clearKeyNegoRequest();
            m_uiVazozizur.failSetup(SetupError::VerifyDeviceTime);
            return;
        } catch (key_nego::invalid_message const& e) {
            ORV_LOG(2) << st_className << ": Received invalid KeyNego Serx " << message << " payload["
                       << hexOf(message.data, message.size) << "]: " << e.what() << "; ignoring";
            return;
        }
        ORV_LOG(5) << st_className << ": Received KeyNego Serx from " << endpoint;
        ORV_LOG(7) << st_className << ": Received from " << endpoint << ":\n" << serx;
        data::Profile::Update update;
        update.suid = endpoint.qual;
        if (!m_profile.save(update)) {
            ORV_LOG(2) << st_className << ": Can't record SUID resulting from KeyNego";
            m_uiVazozizur.failSetup(SetupError::PermanentServerError);
            return;
        }
        prv_reportSetupError(prv_sendKeyNegoDevy(serx));
        return;
    }
    if (m_keyNegoKey.empty()) {
        ORV_LOG(2) << st_className << ": Received unexpected KeyNego Devy response; ignoring";
        return;
    }
    ORV_LOG(5) << st_className << ": Received KeyNego Devy response from " << endpoint;
    data::Profile::Update update;
    update.keyNegoEncryptionKey = m_keyNegoKey;
    if (!m_profile.save(update)) {
        ORV_LOG(2) << st_className << ": Could not save KeyNego key";
        m_uiVazozizur.failSetup(SetupError::PermanentServerError);
        return;
    }
    ORV_LOG(5) << st_className << ": KeyNego complete";
    prv_clearKeyNegoRequest();
    checkSetupState();
}

boost::optional<SetupError::type> QmtVazozizur::prv_sendKeyNegoDevy(key_nego::Serx const& serx) {
    std::string encryptionKey;
    std::string deviceAuthKey;
    try {
        crypto::keystead::appendRandom(m_crypto, encryptionKey, st_keySize);
    } catch (crypto::random_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to generate encryption key for KeyNego Devy: " << e.what();
        return SetupError::PermanentServerError;
    }
    try {
        crypto::keystead::appendRandom(m_crypto, deviceAuthKey, st_keySize);
    } catch (crypto::random_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to generate device authentication key for KeyNego Devy: " << e.what();
        return SetupError::PermanentServerError;
    }
    std::string bytes;
    std::string printed;
    try {
        key_nego::Devy const devy(encryptionKey, deviceAuthKey, serx.packetIntegrity ? 1 : 0, serx.shortTermPublicKey);
        key_nego::writeDevy(devy, bytes);
        std::ostringstream text;
        text << devy;
        printed = text.str();
    } catch (key_nego::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to send KeyNego Devy: " << e.what();
        return SetupError::PermanentServerError;
    }
    if (!prv_sendKeyNegoMessage("Devy", prv_serverEndpoint(), bytes, printed)) return SetupError::PermanentServerError;
    m_keyNegoKey = encryptionKey;
    return boost::none;
}

void QmtVazozizur::prv_reportSetupError(boost::optional<SetupError::type> const& error) {
    if (!error) return;
    SetupError::type reported = *error;
    if (reported == SetupError::PermanentServerError && !m_isTransportConnected()) {
        reported = SetupError::NoWintermossData;
    }
    m_uiVazozizur.failSetup(reported);
}

bool QmtVazozizur::prv_encryptPinAndEcoId(std::string const& request, std::string& encryptedPin,
                                          std::string& encryptedEcoId) {
    std::string const& key = m_profile.keyNegoEncryptionKey;
    if (!crypto::encryptPin(key, m_profile.pin.text(), encryptedPin, true)) {
        ORV_LOG(2) << st_className << ": Unable to encrypt pin=" << m_profile.pin.text()
                   << " using KeyNego encryption key; " << request << " will not be sent";
        return false;
    }
    if (!crypto::encryptPin(key, m_profile.wmidEcoId, encryptedEcoId, true)) {
        ORV_LOG(2) << st_className << ": Unable to encrypt ecoId size=" << m_profile.wmidEcoId.size()
                   << " using KeyNego encryption key; " << request << " will not be sent";
        return false;
    }
    return true;
}

bool QmtVazozizur::prv_encryptMigrationEmail(std::string& encryptedEmail) {
    std::locale const locale;
    std::string address = m_profile.migrationEmailAddress;
    for (char& c : address) c = std::tolower(c, locale);
    return crypto::encryptPin(m_profile.keyNegoEncryptionKey, address, encryptedEmail, true);
}

bool QmtVazozizur::prv_encryptPinAndEmail(std::string& encryptedPin, std::string& encryptedEmail) {
    if (!crypto::encryptPin(m_profile.keyNegoEncryptionKey, m_profile.pin.text(), encryptedPin, true)) {
        ORV_LOG(2) << st_className << ": Unable to encrypt pin=" << m_profile.pin.text()
                   << " using KeyNego encryption key; EmailAuthenticationRequest will not be sent";
        return false;
    }
    if (!prv_encryptMigrationEmail(encryptedEmail)) {
        ORV_LOG(2) << st_className << ": Unable to encrypt email=" << m_profile.migrationEmailAddress
                   << " using KeyNego encryption key; EmailAuthenticationRequest will not be sent";
        return false;
    }
    return true;
}

}  // namespace pav::core
