#include "pavcore/device/PushService.h"

#include "runtime/log/SlogHelper.h"

#define PUSH_LOG(severity) ORV_LOG(severity) << "pav::device::PushService: "

namespace pav::device {

using Library = wm::communications::push::PushService;

PushService::PushService(std::string const& providerAppId, std::string const& invokeTargetKey)
    : Library(providerAppId, invokeTargetKey) {
    PUSH_LOG(6) << "Creating a new instance of PushService: providerAppId=" << providerAppId
                << " targetKey=" << invokeTargetKey;
}

PushService::~PushService() = default;

int PushService::getPushFd() {
    int const fd = Library::getPushFd();
    PUSH_LOG(7) << "Got push file descriptor " << fd;
    return fd;
}

void PushService::processMsg() {
    PUSH_LOG(6) << "Processing a new message from PNS agent.";
    Library::processMsg();
}

void PushService::createSession() {
    PUSH_LOG(5) << "Creating a new session with PNS agent";
    Library::createSession();
}

void PushService::createChannel(std::string const& ppgUrl) {
    PUSH_LOG(5) << "Creating a new channel with push proxy gateway. PPG URL=" << ppgUrl;
    Library::createChannel(ppgUrl);
}

void PushService::destroyChannel() {
    PUSH_LOG(5) << "Destroy the channel";
    Library::destroyChannel();
}

void PushService::registerToLaunch() {
    PUSH_LOG(5) << "Register with PNS agent which will launch PAV when the push content arrives";
    Library::registerToLaunch();
}

void PushService::unregisterFromLaunch() {
    PUSH_LOG(5) << "Unregister with PNS agent so it will not launch PAV when the push content arrives";
    Library::unregisterFromLaunch();
}

void PushService::acceptPush(std::string const& payloadId) {
    PUSH_LOG(6) << "Accepting push for payLoadId=" << payloadId;
    Library::acceptPush(payloadId);
}

void PushService::rejectPush(std::string const& payloadId) {
    PUSH_LOG(6) << "Rejecting push for payLoadId=" << payloadId;
    Library::rejectPush(payloadId);
}

void PushService::setListener(wm::communications::push::PushListener* listener) {
    PUSH_LOG(7) << "Setting push listener";
    Library::setListener(listener);
}

}  // namespace pav::device
