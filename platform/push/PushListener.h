// Push library stand-in: the receiver of a session's completions and events.
#ifndef ZEL_PLATFORM_PUSH_PUSHLISTENER_H
#define ZEL_PLATFORM_PUSH_PUSHLISTENER_H

#include "platform/push/PushStatus.h"

namespace wm::communications::push {

class PushListener {
public:
    virtual ~PushListener() = default;
    virtual void onCreateSessionComplete(PushStatus const& status) = 0;
    virtual void onCreateChannelComplete(PushStatus const& status) = 0;
    virtual void onDestroyChannelComplete(PushStatus const& status) = 0;
    virtual void onRegisterToLaunchComplete(PushStatus const& status) = 0;
    virtual void onUnregisterFromLaunchComplete(PushStatus const& status) = 0;
    virtual void onSimChange() = 0;
    virtual void onPushTransportReady(int command) {}
};

class PushListener2 : public PushListener {
public:
    virtual void onConnectionDown() = 0;
};

}  // namespace wm::communications::push

#endif
