#include "pavcore/main/PendingPlatformReceiver.h"

#include "runtime/log/SlogHelper.h"

namespace pav::main {

namespace {

void dropped(char const* what) {
    ORV_LOG(5) << "pav::main::PendingPlatformReceiver: No application platform; dropping " << what;
}

}  // namespace

void PendingPlatformReceiver::setupStateChanged(data::SetupState::type) {}
void PendingPlatformReceiver::disabledChanged(bool) {}
void PendingPlatformReceiver::profileChanged(boost::optional<std::string> const&, boost::optional<std::string> const&,
                                             boost::optional<std::string> const&, boost::optional<bool> const&) {}
void PendingPlatformReceiver::avatarChanged(std::string const&) {}
void PendingPlatformReceiver::contactStatusChanged(data::User const&, boost::optional<std::string> const&,
                                                   boost::optional<std::int64_t> const&,
                                                   boost::optional<std::string> const&, boost::optional<bool> const&) {}
void PendingPlatformReceiver::contactDisplayNameChanged(data::User const&, std::string const&) {}
void PendingPlatformReceiver::contactAvatarChanged(data::User const&, std::string const&) {}
void PendingPlatformReceiver::contactClientVersionChanged(data::Contact const&, orv::orv_im::ClientVersion::type) {}
void PendingPlatformReceiver::contactAppsRemoved(std::vector<std::shared_ptr<data::ContactApp>> const&) {}
void PendingPlatformReceiver::appBoxItemRemoved(data::AppBoxItem const&) {}
bool PendingPlatformReceiver::downloadPickerRequested(std::int64_t) { return false; }
void PendingPlatformReceiver::downloadContactsChosen(std::int64_t, std::vector<data::Contact> const&) {}
bool PendingPlatformReceiver::launchApplication(std::int64_t, bool& isApplication, std::function<void(bool)>) {
    isApplication = false;
    return false;
}
void PendingPlatformReceiver::receivePlatformNotification(orv::orv_im::PlatformNotification const&, data::User const&) {
    dropped("PlatformNotification");
}
void PendingPlatformReceiver::receiveConnectionManageBlob(orv::orv_im::ConnectionManageBlob const&, data::User const&) {
    dropped("ConnectionManageBlob");
}
void PendingPlatformReceiver::receivePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const&) {
    dropped("PlatformRegistrationResponse");
}
void PendingPlatformReceiver::receiveRegistrationResponse(orv::orv_im::RegistrationResponse const&) {}

}  // namespace pav::main
