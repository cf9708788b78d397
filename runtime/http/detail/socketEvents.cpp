#include "runtime/http/detail/socketEvents.h"

#include <curl/curl.h>

namespace orv::http::detail {

SocketWish socketWish(int what) {
    static SocketWish const wishes[] = {
        {"NONE", io::Event::None, false},  {"IN", io::Event::Read, false},
        {"OUT", io::Event::Write, false},  {"INOUT", io::Event::Read | io::Event::Write, false},
        {"REMOVE", io::Event::None, true},
    };
    static_assert(CURL_POLL_NONE == 0 && CURL_POLL_IN == 1 && CURL_POLL_OUT == 2 && CURL_POLL_INOUT == 3 &&
                  CURL_POLL_REMOVE == 4);
    if (what >= 0 && what < int(sizeof wishes / sizeof wishes[0])) return wishes[what];
    return {"*unknown*", io::Event::None, false};
}

int socketActionMask(io::Event::type events) {
    int mask = 0;
    if (events & io::Event::Read) mask |= CURL_CSELECT_IN;
    if (events & io::Event::Write) mask |= CURL_CSELECT_OUT;
    if (events & (io::Event::Disconnected | io::Event::Error)) mask |= CURL_CSELECT_ERR;
    return mask;
}

}  // namespace orv::http::detail
