// The events of the messaging core and the UI request service. Each is logged and dropped until
// its handling joins (receiver events, profile exchange, messages with contacts, registration).
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/User.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

namespace {

void notFollowed(char const* event) { ORV_LOG(6) << "pav::platform::PlatformVazozizur: " << event << " not followed"; }

}  // namespace

void PlatformVazozizur::setupStateChanged(data::SetupState::type) { notFollowed("setupStateChanged"); }

void PlatformVazozizur::disabledChanged(bool) { notFollowed("disabledChanged"); }

void PlatformVazozizur::profileChanged(boost::optional<std::string> const&, boost::optional<std::string> const&,
                                       boost::optional<std::string> const&, boost::optional<bool> const&) {
    notFollowed("profileChanged");
}

void PlatformVazozizur::avatarChanged(std::string const&) { notFollowed("avatarChanged"); }

void PlatformVazozizur::contactStatusChanged(data::User const&, boost::optional<std::string> const&,
                                             boost::optional<std::int64_t> const&, boost::optional<std::string> const&,
                                             boost::optional<bool> const&) {
    notFollowed("contactStatusChanged");
}

void PlatformVazozizur::contactDisplayNameChanged(data::User const&, std::string const&) {
    notFollowed("contactDisplayNameChanged");
}

void PlatformVazozizur::contactAvatarChanged(data::User const&, std::string const&) {
    notFollowed("contactAvatarChanged");
}

void PlatformVazozizur::contactClientVersionChanged(data::Contact const&, orv::orv_im::ClientVersion::type) {
    notFollowed("contactClientVersionChanged");
}

void PlatformVazozizur::contactAppsRemoved(std::vector<std::shared_ptr<data::ContactApp>> const&) {
    notFollowed("contactAppsRemoved");
}

void PlatformVazozizur::appBoxItemRemoved(data::AppBoxItem const&) { notFollowed("appBoxItemRemoved"); }

bool PlatformVazozizur::downloadPickerRequested(std::int64_t) {
    notFollowed("downloadPickerRequested");
    return false;
}

void PlatformVazozizur::downloadContactsChosen(std::int64_t, std::vector<data::Contact> const&) {
    notFollowed("downloadContactsChosen");
}

bool PlatformVazozizur::launchApplication(std::int64_t, bool& isApplication, std::function<void(bool)>) {
    notFollowed("launchApplication");
    isApplication = false;
    return false;
}

void PlatformVazozizur::receivePlatformNotification(orv::orv_im::PlatformNotification const&, data::User const&) {
    notFollowed("receivePlatformNotification");
}

void PlatformVazozizur::receiveConnectionManageBlob(orv::orv_im::ConnectionManageBlob const&, data::User const&) {
    notFollowed("receiveConnectionManageBlob");
}

}  // namespace pav::platform
