// The server's copy of the user's profile (download while an account is restored, upload of what
// changed on the device since), the service requests contacts send, and the two small senders of
// the display name and the display-image hash.
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/RegistrationInfo.h"
#include "protocol/orv_im/ServiceRequest.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::uint32_t const st_displayNameBit = 1;
std::uint32_t const st_personalMessageBit = 2;
std::uint32_t const st_passwordBit = 4;
// Display name, personal message, password and display image.
std::uint32_t const st_allFields = 15;
std::uint32_t const st_clientCapabilities = 5;

bool failed(QmtVazozizur::SendResult::type result) {
    return result == QmtVazozizur::SendResult::QueueFull || result == QmtVazozizur::SendResult::PermanentFailure ||
           result == QmtVazozizur::SendResult::NotRegistered;
}

boost::optional<std::string> sharedIf(bool shared, std::string const& text) {
    if (!shared) return boost::none;
    return text;
}
}  // namespace

void QmtVazozizur::sendUserProfileUpdateRequest() {
    // A profile changed during the set-up (the UI names the user as it finishes) is saved unsynced:
    // the setup check uploads it once the registration succeeded.
    if (!m_profile.address.registrationId()) {
        ORV_LOG(6) << st_className << ": UserProfileUpdateRequest waits for the registration";
        return;
    }
    prv_sendUserProfileUpdateRequest();
}

void QmtVazozizur::prv_sendUserProfileUpdateRequest() {
    namespace im = orv::orv_im;
    if (!m_profile.address.registrationId()) {
        ORV_LOG(2) << st_className << ": Can't send UserProfileUpdateRequest without a registrationId";
        return;
    }
    std::uint32_t fields = 0;
    if (!m_profile.displayNameSynced) fields |= st_displayNameBit;
    if (!m_profile.personalMessageSynced) fields |= st_personalMessageBit;
    if (!m_profile.registrationPasswordSynced) fields |= st_passwordBit;
    if (fields == 0) return;
    try {
        auto profile =
            std::make_unique<im::UserProfile>(sharedIf(fields & st_displayNameBit, m_profile.displayName),
                                              sharedIf(fields & st_personalMessageBit, m_profile.personalMessage),
                                              sharedIf(fields & st_passwordBit, m_profile.registrationPassword));
        im::UserProfileRequest const request(*m_profile.address.registrationId(), m_profile.registrationKey, fields,
                                             im::ActionId::Update, static_cast<std::uint32_t>(prv_nextRequestId()),
                                             st_clientCapabilities, std::move(profile));
        // An upload that did not leave is retried by the next setup check.
        sendServerRequest(request, false);
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Can't build UserProfileUpdateRequest: " << e.what();
    }
}

boost::optional<SetupError::type> QmtVazozizur::prv_sendUserProfileGetRequest() {
    namespace im = orv::orv_im;
    if (!m_profile.address.registrationId()) {
        ORV_LOG(2) << st_className << ": Can't send UserProfileGetRequest without a registrationId";
        return boost::none;
    }
    im::UserProfileRequest const request(*m_profile.address.registrationId(), m_profile.registrationKey, st_allFields,
                                         im::ActionId::Get, static_cast<std::uint32_t>(prv_nextRequestId()),
                                         st_clientCapabilities);
    if (failed(sendServerRequest(request, false).first)) return SetupError::TemporaryServerError;
    return boost::none;
}

void QmtVazozizur::prv_receiveUserProfileResponse(orv::orv_im::UserProfileResponse const& message,
                                                  orv::qmt::Endpoint const&) {
    namespace im = orv::orv_im;
    if (message.resultCode() != im::ResultCode::Ok) {
        ORV_LOG(4) << st_className << ": Received UserProfileResponse " << message.action()
                   << " failure resultCode=" << message.resultCode();
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        return;
    }
    if (message.action() == im::ActionId::Update) {
        data::Profile::Update update;
        if (message.fields() & st_displayNameBit) update.displayNameSynced = true;
        if (message.fields() & st_personalMessageBit) update.personalMessageSynced = true;
        if (message.fields() & st_passwordBit) update.registrationPasswordSynced = true;
        if (!m_profile.save(update)) {
            ORV_LOG(2) << st_className << ": Couldn't update Profile in response to UserProfileResponse";
            m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        }
        return;
    }
    if (message.action() != im::ActionId::Get) {
        ORV_LOG(4) << st_className << ": Received UserProfileResponse with unsupported action=" << message.action()
                   << "; ignoring";
        return;
    }
    im::UserProfile const* const profile = message.profile().get();
    data::Profile::Update update;
    if (profile && profile->displayName()) update.displayName = *profile->displayName();
    if (profile && profile->personalMessage()) {
        update.setPersonalMessage(*profile->personalMessage(), boost::none);
        update.personalMessageTimestamp = m_clock.seconds();
    }
    if (profile && profile->registrationPassword()) update.registrationPassword = *profile->registrationPassword();
    update.isProfileSetup = true;
    if (!m_profile.save(update)) {
        ORV_LOG(2) << st_className << ": Couldn't update Profile in response to UserProfileResponse";
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
        return;
    }
    if (profile && profile->displayImageFlag() && *profile->displayImageFlag() == im::DisplayImageFlag::Avatar) {
        m_uiVazozizur.setProfileAvatar(profile->displayImageContentType().value_or(std::string()),
                                       profile->displayImageContent().value_or(std::string()),
                                       profile->displayImageHash().value_or(std::string()), data::AvatarState::type{0});
    }
    if (profile && (profile->displayName() || profile->personalMessage())) {
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Profile::Update::listType, &update, &update + 1,
                               protocol::SendArgs());
        data::Profile::LocalUserUpdate const user(update);
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Profile::LocalUserUpdate::listType, &user,
                               &user + 1, protocol::SendArgs());
    }
    checkSetupState();
}

void QmtVazozizur::prv_receiveServiceRequest(orv::orv_im::ServiceRequest const& message, data::User const& sender) {
    namespace im = orv::orv_im;
    switch (message.requestCode()) {
    case im::ServiceRequestCode::PresenceRequest: prv_sendPresence({sender.address()}); return;
    case im::ServiceRequestCode::PasswordRequest:
        // The registration password goes to the PAV Server only; a contact never obtains it.
        ORV_LOG(4) << st_className << ": Received ServiceRequest requestCode=" << message.requestCode() << " from "
                   << sender.address().text() << "; the registration password is only sent to the PAV Server; ignoring";
        return;
    default:
        ORV_LOG(3) << st_className << ": Can't process ServiceRequest from " << sender.address().text()
                   << "; requestCode=" << message.requestCode() << " not supported";
        return;
    }
}

void QmtVazozizur::prv_sendPresence(std::vector<orv::orv_im::Address> const& addresses) {
    namespace im = orv::orv_im;
    bool const shared = m_profile.showLocationTimezone;
    prv_sendNotificationDataBlob(addresses, im::NotificationType::Programmatic, m_profile.personalMessage,
                                 m_profile.personalMessagePcid, m_profile.status, m_profile.isBusy,
                                 sharedIf(shared, m_profile.location), sharedIf(shared, m_profile.timezone), false);
    sendDisplayName(addresses, m_profile.displayName, false);
}

void QmtVazozizur::sendDisplayName(std::vector<orv::orv_im::Address> const& addresses, std::string const& displayName,
                                   bool includeOwnPins) {
    namespace im = orv::orv_im;
    try {
        // A user who gave no name has the PIN as its name: the blob then carries none, as the PIN
        // would replace the name the contact's list gives this phone.
        bool const named = !displayName.empty() && displayName != m_profile.pin.text();
        im::ChangeInfoBlob const blob(m_profile.pin.text(), {},
                                      named ? boost::make_optional(displayName) : boost::none);
        sendToContacts(blob, addresses, includeOwnPins, true, Dequeue());
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Can't send ORV_IM ChangeInfoBlob: " << e.what();
    }
}

void QmtVazozizur::sendDisplayImageHash(std::vector<orv::orv_im::Address> const& addresses) {
    namespace im = orv::orv_im;
    bool const hasAvatar = !m_profile.avatarHash.empty();
    try {
        im::NotificationDataBlob const blob(
            im::NotificationStatusCode::NotifAvatar, boost::none, m_profile.pin.text(), boost::none, nullptr,
            hasAvatar ? boost::optional<std::string>(m_profile.avatarHash) : boost::none,
            hasAvatar ? im::DisplayImageFlag::Avatar : im::DisplayImageFlag::None, boost::none, boost::none,
            boost::none, boost::none, boost::none, im::NotificationType::Programmatic);
        sendToContacts(blob, addresses, false, true, Dequeue());
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Can't send ORV_IM NotificationDataBlob: " << e.what();
    }
}

}  // namespace pav::core
