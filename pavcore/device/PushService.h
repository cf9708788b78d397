// The push library's session behind virtual operations, each logged, so that the push client talks
// to an interface another implementation can replace.
#ifndef PAV_DEVICE_PUSHSERVICE_H
#define PAV_DEVICE_PUSHSERVICE_H

#include "platform/push/PushService.h"

#include <string>

namespace pav::device {

class PushService : public wm::communications::push::PushService {
public:
    PushService(std::string const& providerAppId, std::string const& invokeTargetKey);
    virtual ~PushService();

    virtual int getPushFd();
    virtual void processMsg();
    virtual void createSession();
    virtual void createChannel(std::string const& ppgUrl);
    virtual void destroyChannel();
    virtual void registerToLaunch();
    virtual void unregisterFromLaunch();
    virtual void acceptPush(std::string const& payloadId);
    virtual void rejectPush(std::string const& payloadId);
    virtual void setListener(wm::communications::push::PushListener* listener);
};

}  // namespace pav::device

#endif
