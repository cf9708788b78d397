// What the messaging core and the UI request service tell the application platform: setup and
// service state, contact changes, the user's choices about applications and the server's
// platform messages. The platform vazozizur is the one implementation.
#ifndef PAV_CORE_PLATFORMRECEIVER_H
#define PAV_CORE_PLATFORMRECEIVER_H

#include "pavcore/core/data/Profile.h"
#include "protocol/orv_im/ClientVersion.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::orv_im {
class ConnectionManageBlob;
class PlatformNotification;
class PlatformRegistrationResponse;
class RegistrationResponse;
}  // namespace orv::orv_im

namespace pav::data {
class AppBoxItem;
class Contact;
class ContactApp;
class User;
}  // namespace pav::data

namespace pav::core {

// No virtual destructor: objects are never destroyed through it.
class PlatformReceiver {
public:
    PlatformReceiver(PlatformReceiver const&) = delete;
    PlatformReceiver& operator=(PlatformReceiver const&) = delete;

    virtual void setupStateChanged(data::SetupState::type state) = 0;
    virtual void disabledChanged(bool disabled) = 0;
    virtual void profileChanged(boost::optional<std::string> const& displayName,
                                boost::optional<std::string> const& personalMessage,
                                boost::optional<std::string> const& currentStatus,
                                boost::optional<bool> const& showBusy) = 0;
    virtual void avatarChanged(std::string const& avatarId) = 0;
    virtual void contactStatusChanged(data::User const& contact, boost::optional<std::string> const& personalMessage,
                                      boost::optional<std::int64_t> const& personalMessageTpaUri,
                                      boost::optional<std::string> const& currentStatus,
                                      boost::optional<bool> const& showBusy) = 0;
    virtual void contactDisplayNameChanged(data::User const& contact, std::string const& displayName) = 0;
    virtual void contactAvatarChanged(data::User const& contact, std::string const& avatarId) = 0;
    virtual void contactClientVersionChanged(data::Contact const& contact,
                                             orv::orv_im::ClientVersion::type version) = 0;
    virtual void contactAppsRemoved(std::vector<std::shared_ptr<data::ContactApp>> const& removed) = 0;
    virtual void appBoxItemRemoved(data::AppBoxItem const& item) = 0;
    // True when the picker may be shown.
    virtual bool downloadPickerRequested(std::int64_t pcid) = 0;
    virtual void downloadContactsChosen(std::int64_t pcid, std::vector<data::Contact> const& contacts) = 0;
    // True when the launch request was sent.
    virtual bool launchApplication(std::int64_t pcid, bool& isApplication, std::function<void(bool)> callback) = 0;
    virtual void receivePlatformNotification(orv::orv_im::PlatformNotification const& message,
                                             data::User const& sender) = 0;
    virtual void receiveConnectionManageBlob(orv::orv_im::ConnectionManageBlob const& message,
                                             data::User const& sender) = 0;
    virtual void receivePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const& message) = 0;
    virtual void receiveRegistrationResponse(orv::orv_im::RegistrationResponse const& message) = 0;

protected:
    PlatformReceiver() = default;
    ~PlatformReceiver() = default;
};

}  // namespace pav::core

#endif
