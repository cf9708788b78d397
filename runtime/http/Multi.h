// libcurl's multi interface driven by the event loop: all HTTP transfers of a service.
#ifndef ORV_HTTP_MULTI_H
#define ORV_HTTP_MULTI_H

#include "runtime/io/Event.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io

namespace orv::http {

class Curl;
class Request;
class Response;
class Sender;
struct RequestOptions;

namespace detail {
class Easy;
}

class Multi {
public:
    struct Options {
        Options();
        // When set, every send goes to it instead of libcurl; not owned.
        Sender* m_sender;
        // libcurl's connection cache size.
        std::uint32_t m_maxConnects;
        // CA directory of every request that names none.
        std::string m_defaultCaPath;
    };

    // Throws orv::http::init_error.
    Multi(Curl& curl, io::AsyncLoop& loop, Options const& options);
    // Aborts every transfer still in progress.
    ~Multi();
    Multi(Multi const&) = delete;
    Multi& operator=(Multi const&) = delete;

    // Starts a request that deletes itself after calling the completion once; false when it can't start.
    bool sendRequest(boost::function<void(Response&)> const& completion, std::string const& url,
                     RequestOptions const& options);
    // Called by the Request constructor; throws orv::http::init_error.
    boost::shared_ptr<Response> send(boost::weak_ptr<Request> const& request, std::string const& url,
                                     RequestOptions const& options);

    // libcurl's socket and timer callbacks (data = the Multi).
    static int socketCallback(void* easy, int socket, int what, void* multi, void* socketData);
    static int timerCallback(void* handle, long timeoutMs, void* multi);

    // The pending "http timer" task, empty when libcurl wants no wake-up.
    boost::shared_ptr<io::TimerTask> const& pendingTimer() const { return m_timer; }
    std::size_t transfers() const { return m_easies.size(); }
    Curl& curl() const { return m_curl; }

private:
    struct HandleCleanup {
        void operator()(void* handle) const;
    };

    void prv_socketEvent(int socket, io::Event::type events);
    void prv_complete(void* handle, int code);
    detail::Easy* prv_find(void* handle) const;
    void prv_remove(detail::Easy& easy);
    void prv_cancelTimer();

    Curl& m_curl;
    bool m_destroying;
    std::unique_ptr<void, HandleCleanup> m_handle;
    io::AsyncLoop& m_loop;
    std::string m_defaultCaPath;
    Sender* m_sender;
    boost::shared_ptr<io::TimerTask> m_timer;
    // Newest first; each Easy keeps its own position.
    std::list<std::unique_ptr<detail::Easy>> m_easies;
    // Descriptors watched for libcurl, so none outlives this object in the loop.
    std::set<int> m_sockets;
};

}  // namespace orv::http

#endif
