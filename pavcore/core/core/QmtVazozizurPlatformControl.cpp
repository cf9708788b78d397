// The application platform's traffic over the server link: the server's block and unblock commands
// for applications and for this client itself, and the notifications that tell contacts which
// applications this device has.
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/User.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/PlatformControlMultiRequest.h"
#include "protocol/orv_im/PlatformControlMultiResponse.h"
#include "protocol/orv_im/PlatformControlRequest.h"
#include "protocol/orv_im/PlatformControlResponse.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/PluginInfoCommand.h"
#include "protocol/orv_im/PluginInfoCommandResponse.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
// Bit 2 asks the receiver to replace its list of this user's applications with the one sent.
std::uint32_t const st_replaceList = 2;
std::uint32_t const st_newContactsState = 3;
}  // namespace

bool QmtVazozizur::prv_isOwnApplication(std::int64_t pcid, std::int64_t appInstId) const {
    auto const ownInstance = static_cast<std::int64_t>(m_profile.bundleVersion);
    if (pcid == 1 && appInstId == 0) return true;
    return (pcid == 1 || pcid == 0) && appInstId == ownInstance;
}

void QmtVazozizur::prv_receivePlatformControlRequest(orv::orv_im::PlatformControlRequest const& message,
                                                     orv::qmt::Endpoint const&) {
    namespace im = orv::orv_im;
    im::PluginInfo const& plugin = *message.pluginInfo();
    auto result = im::PluginResultCode::PluginNotFound;
    boost::optional<bool> newBlockState;
    auto const pcid = static_cast<std::int64_t>(plugin.pcid());
    auto const appInstId = static_cast<std::int64_t>(plugin.appInstId());
    if (!prv_isOwnApplication(pcid, appInstId)) {
        ORV_LOG(3) << st_className
                   << ": TODO: PR/183265: Handle app blocking and unblocking received via PlatformControlRequest";
    } else {
        result = static_cast<im::PluginResultCode::type>(
            prv_handleAdminBlockCommand("PlatformControlRequest", pcid, appInstId, message.command(), newBlockState));
    }
    // An unblock first, so that the answer leaves; a block after the answer, for the same reason.
    if (newBlockState && !*newBlockState) m_profile.setBlockFlag(false);
    ORV_LOG(5) << st_className << ": Responding to requestId=" << message.requestId() << " with "
               << "PlatformControlResponse"
               << " result=" << result;
    sendToServer(im::PlatformControlResponse(message.requestId(), result), true, Dequeue(), false);
    if (newBlockState && *newBlockState) m_profile.setBlockFlag(true);
}

void QmtVazozizur::prv_receivePlatformControlMultiRequest(orv::orv_im::PlatformControlMultiRequest const& message,
                                                          orv::qmt::Endpoint const&) {
    namespace im = orv::orv_im;
    boost::optional<bool> newBlockState;
    std::vector<std::unique_ptr<im::PluginInfoCommandResponse>> responses;
    for (auto const& command : message.pluginInfoCmd()) {
        auto const pcid = static_cast<std::int64_t>(command->pcid());
        auto const appInstId = static_cast<std::int64_t>(command->appInstId());
        auto result = im::PluginResultCode::PluginNotFound;
        if (!prv_isOwnApplication(pcid, appInstId)) {
            if (data::ProfileApp::exists(m_db, pcid, boost::none)) {
                ORV_LOG(3) << st_className
                           << ": TODO: PR/188949: Handle app blocking and unblocking received via "
                              "PlatformControlMultiRequest";
                result = im::PluginResultCode::Ok;
            }
        } else if (!command->blockCommand()) {
            ORV_LOG(5) << st_className << ": PAV Server sent "
                       << "PlatformControlMultiRequest"
                       << " with pcid=" << pcid << " with appInstId=0x" << std::hex << appInstId << std::dec
                       << " without blockCommand field; failing with "
                       << "InvalidParameter";
            result = im::PluginResultCode::InvalidParameter;
        } else {
            // Each command is judged against the stored flag: the last one for this client decides.
            newBlockState = boost::none;
            result = static_cast<im::PluginResultCode::type>(prv_handleAdminBlockCommand(
                "PlatformControlMultiRequest", pcid, appInstId, *command->blockCommand(), newBlockState));
        }
        responses.push_back(std::make_unique<im::PluginInfoCommandResponse>(command->requestId(), command->pcid(),
                                                                            command->appInstId(), result));
    }
    if (newBlockState && !*newBlockState) m_profile.setBlockFlag(false);
    try {
        im::PlatformControlMultiResponse const response(message.packetId(), std::move(responses));
        SendResult::type const sent = sendToServer(response, true, Dequeue(), false).first;
        if (sent != SendResult::Sent && sent != SendResult::Queued && sent != SendResult::MessageOutstanding) {
            ORV_LOG(2) << st_className
                       << ": Unable to send PlatformControlMultiResponse message for corresponding "
                          "PlatformControlMultiRequest with packet id="
                       << message.packetId();
        }
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to build PlatformControlMultiResponse message: " << e.what();
    }
    if (newBlockState && *newBlockState) m_profile.setBlockFlag(true);
}

void QmtVazozizur::sendPlatformNotification(std::vector<std::unique_ptr<data::ProfileApp>> const& apps,
                                            std::vector<orv::orv_im::Address> const& addresses,
                                            std::uint32_t platformState, boost::optional<std::string> const& wmidEcoId,
                                            bool removed) {
    namespace im = orv::orv_im;
    try {
        std::vector<std::unique_ptr<im::PluginState>> states;
        for (auto const& app : apps) {
            std::string ppid;
            if (!orv::string::base64::decode(ppid, app->ppid)) {
                ORV_LOG(2) << st_className << ": Unable to decode ppid for app with pcid=" << app->pcid
                           << "; omitting from PlatformNotification";
                continue;
            }
            auto plugin = std::make_unique<im::PluginInfo>(app->pcid, app->appInstanceId, app->bazaarlyId,
                                                           app->appVersion, app->name, app->vendor, ppid,
                                                           app->packageId, boost::none, m_profile.platformVersion);
            states.push_back(std::make_unique<im::PluginState>(removed ? 0 : 1, std::move(plugin)));
        }
        im::PlatformNotification const notification(std::move(states), platformState, wmidEcoId);
        sendToContacts(notification, addresses, false, true, Dequeue());
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Can't send ORV_IM PlatformNotification: " << e.what();
    }
}

void QmtVazozizur::sendProfileApps(orv::orv_im::Address const& address, std::uint32_t flags) {
    std::string const pin = address.pins().empty() ? address.text() : address.pins().begin()->text();
    data::ProfileApp::List apps;
    if (!data::ProfileApp::loadAll(m_db, m_mayAppConnect, apps)) {
        ORV_LOG(2) << st_className << ": Can't load ProfileApps to send to contact " << pin << "; skipped";
        return;
    }
    ORV_LOG(5) << st_className << ": Sending ProfileApps list to " << pin;
    sendPlatformNotification(apps, {address}, flags | st_replaceList, m_profile.wmidEcoId, false);
}

void QmtVazozizur::sendPlatformNotificationToNewContacts(std::vector<data::Contact const*> const& contacts) {
    namespace im = orv::orv_im;
    std::vector<im::Address> addresses;
    for (data::Contact const* contact : contacts) {
        addresses.push_back(contact->user().address());
        if (contact->encryptedEncryptionKey.empty()) prv_sendContactKeyExchangeRequest(*contact);
    }
    sendServiceRequest(im::ServiceRequestCode::PresenceRequest, nullptr, addresses);
    data::ProfileApp::List apps;
    if (!data::ProfileApp::loadAll(m_db, m_mayAppConnect, apps)) {
        ORV_LOG(2) << st_className
                   << ": Unable to send PlatformNotification for new contacts; could not load ProfileApps";
        return;
    }
    sendPlatformNotification(apps, addresses, st_newContactsState, m_profile.wmidEcoId, false);
}

}  // namespace pav::core
