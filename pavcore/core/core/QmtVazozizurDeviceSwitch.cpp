// The device switch: the new device's last steps (its new PIN to older contacts, then DeviceSwitch
// to the server), the old device's wipe on the server's DeviceSwitched, and a contact's answer to
// the DeviceSwitchConfirm of a user who switched.
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/detail/md5Hex.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RecentUpdate.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/DeviceSwitch.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/DeviceSwitchConfirmResponse.h"
#include "protocol/orv_im/DeviceSwitchResponse.h"
#include "protocol/orv_im/DeviceSwitched.h"
#include "protocol/orv_im/NotificationType.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
// Contacts up to this client version learn the new PIN from a ChangeInfoBlob.
std::int32_t const st_lastVersionWithoutSwitch = 516;

bool failed(QmtVazozizur::SendResult::type result) {
    return result == QmtVazozizur::SendResult::QueueFull || result == QmtVazozizur::SendResult::PermanentFailure ||
           result == QmtVazozizur::SendResult::NotRegistered;
}

bool isPin(std::string const& text) {
    try {
        orv::pin::Pin const pin(text);
        return true;
    } catch (orv::pin::exception const&) {
        return false;
    }
}
}  // namespace

void QmtVazozizur::prv_deviceSwitchStep() {
    std::vector<std::unique_ptr<data::Contact>> contacts;
    if (!data::Contact::loadAll(m_db, contacts, false)) {
        ORV_LOG(2) << st_className
                   << ": Error retrieving contacts to send ChangeInfoBlob for a device switch; will retry later";
        return;
    }
    std::vector<orv::orv_im::Address> older;
    for (auto const& contact : contacts) {
        if (!contact->hasUser() || contact->user().clientVersion() > st_lastVersionWithoutSwitch) continue;
        if (contact->user().pins().empty()) continue;
        older.emplace_back(boost::none, std::set<orv::pin::Pin>{*contact->user().pins().begin()});
    }
    prv_sendPinChange(older, *m_profile.migrationPin);
    prv_reportSetupError(prv_sendDeviceSwitch());
}

void QmtVazozizur::prv_sendPinChange(std::vector<orv::orv_im::Address> const& addresses, orv::pin::Pin const& oldPin) {
    namespace im = orv::orv_im;
    if (!m_profile.devicePinRegistered) {
        ORV_LOG(2) << st_className << ": Attempt to send "
                   << "ChangeInfoBlob"
                   << " to change our Pin without being registered; ignoring";
        return;
    }
    if (addresses.empty()) return;
    try {
        im::ChangeInfoBlob const blob(m_profile.pin.text(), {}, m_profile.displayName, oldPin.text());
        sendToContacts(blob, addresses, false, true, Dequeue());
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Can't send ORV_IM ChangeInfoBlob: " << e.what();
    }
}

boost::optional<SetupError::type> QmtVazozizur::prv_sendDeviceSwitch() {
    namespace im = orv::orv_im;
    if (!m_profile.address.registrationId() || !m_profile.migrationPin) {
        ORV_LOG(2) << st_className << ": Can't send DeviceSwitch without a registrationId and migrationPin";
        return boost::none;
    }
    ORV_LOG(5) << st_className << ": Sending DeviceSwitch request with oldPin=" << m_profile.migrationPin->text();
    im::DeviceSwitch const request(*m_profile.address.registrationId(), m_profile.registrationKey,
                                   m_profile.migrationPin->text(), static_cast<std::uint32_t>(prv_nextRequestId()));
    if (failed(sendServerRequest(request, false).first)) return SetupError::TemporaryServerError;
    return boost::none;
}

void QmtVazozizur::prv_receiveDeviceSwitchResponse(orv::orv_im::DeviceSwitchResponse const& message,
                                                   orv::qmt::Endpoint const&) {
    if (message.resultCode() != orv::orv_im::ResultCode::Ok) {
        ORV_LOG(4) << st_className << ": DeviceSwitchResponse failure resultCode=" << message.resultCode();
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        return;
    }
    data::Profile::Update update;
    update.migrationPin = boost::optional<orv::pin::Pin>();
    m_profile.save(update);
    checkSetupState();
    m_uiVazozizur.sendRecentUpdate(boost::none, data::RecentUpdate::Type::PersonalMessage, boost::none,
                                   m_profile.migrationPersonalMessage, boost::none, m_clock.seconds());
}

void QmtVazozizur::prv_receiveDeviceSwitched(orv::orv_im::DeviceSwitched const& message, orv::qmt::Endpoint const&) {
    std::string const& devicePin = m_profile.pin.text();
    if (!isPin(message.oldPin()) || !isPin(message.newPin())) {
        ORV_LOG(4) << st_className << ": Received DeviceSwitched message with invalid Pin oldPin=" << message.oldPin()
                   << " newPin=" << message.newPin() << "; ignoring";
        return;
    }
    if (orv::pin::Pin(message.oldPin()).text() != devicePin) {
        ORV_LOG(4) << st_className << ": Received DeviceSwitched message with oldPin=" << message.oldPin()
                   << " that doesn't match the device pin=" << devicePin << "; ignoring";
        return;
    }
    if (orv::pin::Pin(message.newPin()).text() == devicePin) {
        ORV_LOG(4) << st_className << ": Received DeviceSwitched message with newPin=" << message.newPin()
                   << " that matches the device pin=" << devicePin << "; ignoring";
        return;
    }
    boost::optional<std::int64_t> const& own = m_profile.address.registrationId();
    if (!own) {
        ORV_LOG(4) << st_className << ": Received DeviceSwitched message while not registered; ignoring";
        return;
    }
    if (static_cast<std::int64_t>(message.registrationId()) != *own) {
        ORV_LOG(4) << st_className
                   << ": Received DeviceSwitched message with registrationId=" << message.registrationId()
                   << " that doesn't match the device registrationId=" << *own << "; ignoring";
        return;
    }
    // The device's own hash stays out of the log: it is what the server proves the switch with.
    std::string const computed = detail::md5Hex(m_profile.registrationPassword);
    if (computed.empty() || message.hashedRegistrationPassword() != computed) {
        ORV_LOG(4) << st_className << ": Received DeviceSwitched message with hashedRegistrationPassword="
                   << message.hashedRegistrationPassword()
                   << " that doesn't matches the hashed device registrationPassword=(hidden); ignoring";
        return;
    }
    ORV_LOG(5) << st_className << ": Received DeviceSwitched message; notifying PAVDS clients and wiping PAV data";
    m_uiVazozizur.sendTo("{\"goAway\":null}", "goAway", std::string());
    m_profile.wipeData();
}

void QmtVazozizur::prv_receiveDeviceSwitchConfirm(orv::orv_im::DeviceSwitchConfirm const& message,
                                                  orv::orv_im::Address const& source) {
    namespace im = orv::orv_im;
    if (!m_profile.address.registrationId()) {
        ORV_LOG(4) << st_className << ": Received DeviceSwitchConfirm when profile has no registrationId; ignoring";
        return;
    }
    std::string const pin = source.pins().empty() ? std::string() : source.pins().begin()->text();
    std::unique_ptr<data::Contact> contact;
    bool lookupFailed = false;
    try {
        contact = std::make_unique<data::Contact>(m_db, orv::pin::Pin(pin));
    } catch (data::not_found const&) {
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Could not retrieve contact for " << pin << ": " << e.what();
        lookupFailed = true;
    }
    if (!contact && !lookupFailed && message.contactRegistrationId()) {
        auto const regId = static_cast<std::int64_t>(*message.contactRegistrationId());
        try {
            contact = std::make_unique<data::Contact>(data::Contact::byRegId(m_db, regId));
        } catch (data::not_found const&) {
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Could not retrieve contact registrationId=" << regId << ": " << e.what();
            lookupFailed = true;
        }
    }
    if (!contact && !lookupFailed)
        ORV_LOG(4) << st_className << ": Received DeviceSwitchConfirm from non-contact " << pin;
    bool const shared = m_profile.showLocationTimezone;
    boost::optional<std::string> const location =
        shared ? boost::optional<std::string>(m_profile.location) : boost::none;
    boost::optional<std::string> const timezone =
        shared ? boost::optional<std::string>(m_profile.timezone) : boost::none;
    std::vector<im::Address> addresses;
    if (contact && contact->hasUser()) {
        addresses.push_back(contact->user().address());
        prv_sendNotificationDataBlob(addresses, im::NotificationType::User, m_profile.migrationPersonalMessage,
                                     boost::none, m_profile.status, m_profile.isBusy, location, timezone, false);
        sendPlatformNotificationToNewContacts({contact.get()});
    }
    if (message.contactRegistrationId()) {
        sendToServer(im::DeviceSwitchConfirmResponse(*m_profile.address.registrationId(),
                                                     *message.contactRegistrationId(), m_profile.registrationKey),
                     true, Dequeue(), false);
    }
    if (!addresses.empty()) {
        prv_sendNotificationDataBlob(addresses, im::NotificationType::Programmatic, m_profile.personalMessage,
                                     m_profile.personalMessagePcid, m_profile.status, m_profile.isBusy, location,
                                     timezone, false);
    }
}

}  // namespace pav::core
