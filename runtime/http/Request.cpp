#include "runtime/http/Request.h"

#include "runtime/http/Multi.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace orv::http {

Request::Request(Multi& multi, std::string const& url, RequestOptions const& options)
    : m_self(this),
      m_method(options.m_method),
      m_response(multi.send(m_self.weak(), url, options)),
      m_url(url),
      m_showUrl(options.m_showUrl) {
    ORV_LOG(5) << *this << ": Constructed";
    if (!m_showUrl) ORV_LOG(6) << *this << ": for " << m_url;
}

Request::~Request() { ORV_LOG(6) << *this << ": Destroying"; }

void Request::notifyCompleted() {
    ORV_LOG(5) << *this << ": Completed with " << *m_response;
    // May destroy this object: nothing may follow.
    onCompleted();
}

void Request::notifyAborted() {
    ORV_LOG(5) << *this << ": Aborted before completion";
    onAborted();
}

void Request::onAborted() {}

std::ostream& operator<<(std::ostream& out, Request const& request) {
    out << "orv::http::Request[" << static_cast<void const*>(&request) << " " << request.method();
    if (request.showUrl()) out << " " << request.url();
    return out << "]";
}

}  // namespace orv::http
