// Scripting of the push agent stand-in for tests and tools.
#ifndef ZEL_PLATFORM_PUSH_PUSHSCRIPT_H
#define ZEL_PLATFORM_PUSH_PUSHSCRIPT_H

#include "platform/push/PushStatus.h"

#include <string>
#include <vector>

namespace wm::communications::push {

class PushService;

struct PushScript {
    bool cannotStart = false;
    PushStatus sessionStatus;
    PushStatus channelStatus;
    // What the sessions asked, in order: "session", "channel <url>", ...
    std::vector<std::string> requests;
    int processed = 0;
    int services = 0;                // live sessions
    PushService* current = nullptr;  // the newest live session
};

PushScript& pushScript();
void resetPushScript();

}  // namespace wm::communications::push

#endif
