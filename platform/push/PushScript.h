// Scripting of the push agent stand-in for tests and tools. Sessions talk to zeld's push agent
// ("push.sock" in the runtime folder), unless a test has called resetPushScript(): from then on the
// agent is played in process, as this script says.
#ifndef ZEL_PLATFORM_PUSH_PUSHSCRIPT_H
#define ZEL_PLATFORM_PUSH_PUSHSCRIPT_H

#include "platform/push/PushStatus.h"

#include <string>
#include <vector>

namespace wm::communications::push {

class PushService;

struct PushScript {
    bool inProcess = true;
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
