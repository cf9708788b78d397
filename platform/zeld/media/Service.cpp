#include "platform/zeld/media/Service.h"

namespace zel::zeld::media {

Service::Service(Poller& poller, pps::Service& pps)
    : m_object(poller, pps, path, [this](standin::ServerObject::Message const& message) { prv_request(message); }) {}

void Service::prv_request(standin::ServerObject::Message const& message) {
    // Subscriptions need no answer: every client hears the player.
    if (message.msg == "md_update")
        m_object.send("", "msg::md_update\ndat:json:" + message.dat + "\n");
    else if (message.msg == "m_state")
        m_object.send("", "msg::m_state\ndat::" + message.dat + "\n");
}

}  // namespace zel::zeld::media
