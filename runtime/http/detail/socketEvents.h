// Translation between libcurl's socket wishes and results and the loop's descriptor events.
#ifndef ORV_HTTP_DETAIL_SOCKETEVENTS_H
#define ORV_HTTP_DETAIL_SOCKETEVENTS_H

#include "runtime/io/Event.h"

namespace orv::http::detail {

// What libcurl asks for a socket (CURL_POLL_*): its name, the events to watch, or removal.
struct SocketWish {
    char const* name;
    io::Event::type events;
    bool remove;
};
SocketWish socketWish(int what);

// CURL_CSELECT_* bits for the events the loop reported.
int socketActionMask(io::Event::type events);

}  // namespace orv::http::detail

#endif
