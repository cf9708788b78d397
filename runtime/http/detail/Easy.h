// One transfer: the curl easy handle of a request, owned by the Multi's list.
#ifndef ORV_HTTP_DETAIL_EASY_H
#define ORV_HTTP_DETAIL_EASY_H

#include "runtime/http/detail/SeekableEntity.h"

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <string>

struct curl_slist;

namespace orv::http {
class Multi;
class Request;
class Response;
struct RequestOptions;
}  // namespace orv::http

namespace orv::http::detail {

class Easy {
public:
    using List = std::list<std::unique_ptr<Easy>>;

    // Takes the header list and the entity out of the options; throws orv::http::init_error.
    Easy(Multi& multi, boost::weak_ptr<Request> const& request, std::string const& url, RequestOptions const& options,
         std::string const& defaultCaPath);
    ~Easy();
    Easy(Easy const&) = delete;
    Easy& operator=(Easy const&) = delete;

    // The transfer ended with this CURLcode: completes the response and tells the request.
    void onDone(int code);
    // The transfer is abandoned: tells the request, if it still exists.
    void abort();

    // libcurl's header and write callbacks (data = the Easy).
    static std::size_t headerCallback(char* bytes, std::size_t size, std::size_t count, void* easy);
    static std::size_t writeCallback(char* bytes, std::size_t size, std::size_t count, void* easy);

    void* handle() const { return m_handle.get(); }
    boost::shared_ptr<Response> const& response() const { return m_response; }
    List::iterator& position() { return m_position; }
    Multi& multi() const { return m_multi; }

private:
    struct HeadersFree {
        void operator()(curl_slist* list) const;
    };
    struct HandleCleanup {
        void operator()(void* handle) const;
    };

    template <typename Value>
    void prv_set(int option, Value value);
    bool prv_requestGone() const;
    // For a Location line of a redirect: true when following it would break the rules below.
    bool prv_refuseRedirect(char const* line, std::size_t length) const;

    std::unique_ptr<curl_slist, HeadersFree> m_headers;
    SeekableEntity m_entity;
    boost::weak_ptr<Request> m_request;
    boost::shared_ptr<Response> m_response;
    boost::shared_ptr<void> m_share;
    std::unique_ptr<void, HandleCleanup> m_handle;
    Multi& m_multi;
    List::iterator m_position;
    boost::optional<std::uint32_t> m_maxResponseSize;
    bool m_logResponse;
    // The request carries token headers: a redirect to another host is refused rather than followed.
    bool m_guardHost;
    // A redirect chain that reached https must not step back to http.
    bool m_guardScheme;
    // Status code of the response whose header lines are arriving.
    int m_currentStatus;
};

std::ostream& operator<<(std::ostream& out, Easy const& easy);

}  // namespace orv::http::detail

#endif
