// Stand-in for libcurl behind orv::http::Multi: receives every request instead of the network.
#ifndef ORV_HTTP_SENDER_H
#define ORV_HTTP_SENDER_H

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <string>

namespace orv::http {

class Request;
class Response;
struct RequestOptions;

class Sender {
public:
    virtual ~Sender() = default;
    // Returns the response that the request will observe; it completes the request itself later.
    virtual boost::shared_ptr<Response> send(boost::weak_ptr<Request> const& request, std::string const& url,
                                             RequestOptions const& options) = 0;
};

}  // namespace orv::http

#endif
