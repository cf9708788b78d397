// The application platform as the server link and the UI request service reach it, until the
// platform vazozizur is built: every event is dropped, no request is taken.
#ifndef PAV_MAIN_PENDINGPLATFORMRECEIVER_H
#define PAV_MAIN_PENDINGPLATFORMRECEIVER_H

#include "pavcore/core/core/PlatformReceiver.h"

namespace pav::main {

class PendingPlatformReceiver final : public core::PlatformReceiver {
public:
    PendingPlatformReceiver() = default;

    void setupStateChanged(data::SetupState::type state) override;
    void disabledChanged(bool disabled) override;
    void profileChanged(boost::optional<std::string> const& displayName,
                        boost::optional<std::string> const& personalMessage, boost::optional<std::string> const& status,
                        boost::optional<bool> const& busy) override;
    void avatarChanged(std::string const& avatarId) override;
    void contactStatusChanged(data::User const& contact, boost::optional<std::string> const& personalMessage,
                              boost::optional<std::int64_t> const& applicationId,
                              boost::optional<std::string> const& status, boost::optional<bool> const& busy) override;
    void contactDisplayNameChanged(data::User const& contact, std::string const& displayName) override;
    void contactAvatarChanged(data::User const& contact, std::string const& avatarId) override;
    void contactClientVersionChanged(data::Contact const& contact, orv::orv_im::ClientVersion::type version) override;
    void contactAppsRemoved(std::vector<std::shared_ptr<data::ContactApp>> const& removed) override;
    void appBoxItemRemoved(data::AppBoxItem const& item) override;
    bool downloadPickerRequested(std::int64_t pcid) override;
    void downloadContactsChosen(std::int64_t pcid, std::vector<data::Contact> const& contacts) override;
    bool launchApplication(std::int64_t pcid, bool& isApplication, std::function<void(bool)> callback) override;
    void receivePlatformNotification(orv::orv_im::PlatformNotification const& message,
                                     data::User const& sender) override;
    void receiveConnectionManageBlob(orv::orv_im::ConnectionManageBlob const& message,
                                     data::User const& sender) override;
    void receivePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const& message) override;
    void receiveRegistrationResponse(orv::orv_im::RegistrationResponse const& message) override;
};

}  // namespace pav::main

#endif
