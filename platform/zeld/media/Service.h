// The phone's media controller as zeld plays it, on its server-mode object: subscriptions are
// taken, and what a client writes as the player ("md_update" with the track's JSON, "m_state" with
// "playing", "paused" or "stopped") reaches every client, so that a test or a shell plays music.
#ifndef ZEL_ZELD_MEDIA_SERVICE_H
#define ZEL_ZELD_MEDIA_SERVICE_H

#include "platform/zeld/standin/ServerObject.h"

namespace zel::zeld::media {

class Service {
public:
    static constexpr char const* path = "/pps/services/multimedia/mediacontroller/control";

    // Throws std::runtime_error when the object can't be had.
    Service(Poller& poller, pps::Service& pps);

private:
    void prv_request(standin::ServerObject::Message const& message);

    standin::ServerObject m_object;
};

}  // namespace zel::zeld::media

#endif
