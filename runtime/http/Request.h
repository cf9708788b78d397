// One HTTP request; destroying it is how a component gives up on its answer.
#ifndef ORV_HTTP_REQUEST_H
#define ORV_HTTP_REQUEST_H

#include "runtime/algorithm/Liveness.h"
#include "runtime/http/Method.h"

#include <boost/shared_ptr.hpp>
#include <iosfwd>
#include <string>

namespace orv::http {

class Multi;
class Response;
struct RequestOptions;

class Request {
public:
    // Starts the transfer at once; throws orv::http::init_error when it can't.
    Request(Multi& multi, std::string const& url, RequestOptions const& options);
    virtual ~Request();
    Request(Request const&) = delete;
    Request& operator=(Request const&) = delete;

    void notifyCompleted();
    void notifyAborted();

    Method::type method() const { return m_method; }
    Response& response() { return *m_response; }
    Response const& response() const { return *m_response; }
    std::string const& url() const { return m_url; }
    bool showUrl() const { return m_showUrl; }

protected:
    // Called once when the transfer has ended; the object may be destroyed from inside.
    virtual void onCompleted() = 0;
    // Called instead when the transfer is abandoned before its end.
    virtual void onAborted();

private:
    // Owns nothing: the transfer holds a weak copy to see this request's destruction.
    algorithm::Liveness<Request> m_self;
    Method::type m_method;
    boost::shared_ptr<Response> m_response;
    std::string m_url;
    bool m_showUrl;
};

std::ostream& operator<<(std::ostream& out, Request const& request);

}  // namespace orv::http

#endif
