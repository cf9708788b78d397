// libcurl's process-wide set-up: one per process, before any Multi and after the last one.
#ifndef ORV_HTTP_CURL_H
#define ORV_HTTP_CURL_H

namespace orv::http {

class Curl {
public:
    // Throws orv::http::init_error.
    Curl();
    ~Curl();
    Curl(Curl const&) = delete;
    Curl& operator=(Curl const&) = delete;
};

}  // namespace orv::http

#endif
