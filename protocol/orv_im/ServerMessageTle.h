// Root of the messages exchanged with the server.
#ifndef ORV_ORV_IM_SERVERMESSAGETLE_H
#define ORV_ORV_IM_SERVERMESSAGETLE_H

#include <cstdint>

#include "protocol/orv_im/MessageTle.h"

namespace orv::orv_im {

class ServerMessageTle : public MessageTle {
public:
    // Pairs an answer with its request.
    virtual std::int32_t requestId() const = 0;
};

}  // namespace orv::orv_im

#endif
