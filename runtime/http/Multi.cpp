#include "runtime/http/Multi.h"

#include "runtime/http/FunctionRequest.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/http/Sender.h"
#include "runtime/http/detail/Easy.h"
#include "runtime/http/detail/socketEvents.h"
#include "runtime/http/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"

#include <curl/curl.h>
#include <boost/bind/bind.hpp>
#include <limits>

#define MULTI_LOG(severity) ORV_LOG(severity) << "orv::http::Multi"

namespace orv::http {

namespace {

// The request behind sendRequest: nobody holds it, so it ends itself.
class SelfDeletingRequest : public FunctionRequest {
public:
    using FunctionRequest::FunctionRequest;

protected:
    void onCompleted() override {
        std::unique_ptr<SelfDeletingRequest> self(this);
        FunctionRequest::onCompleted();
    }
    void onAborted() override { delete this; }
};

struct PrintedEasy {
    detail::Easy const* easy;
};
std::ostream& operator<<(std::ostream& out, PrintedEasy e) {
    if (e.easy) return out << *e.easy;
    return out << "orv::http::detail::Easy[" << static_cast<void const*>(nullptr) << "]";
}

}  // namespace

Multi::Options::Options() : m_sender(nullptr), m_maxConnects(10) {}

void Multi::HandleCleanup::operator()(void* handle) const {
    CURLMcode code = curl_multi_cleanup(handle);
    if (code != CURLM_OK) {
        MULTI_LOG(2) << ": Can't cleanup multi handle: " << curl_multi_strerror(code);
    } else {
        MULTI_LOG(7) << ": Handle cleaned up";
    }
}

Multi::Multi(Curl& curl, io::AsyncLoop& loop, Options const& options)
    : m_curl(curl),
      m_destroying(false),
      m_handle(curl_multi_init()),
      m_loop(loop),
      m_defaultCaPath(options.m_defaultCaPath),
      m_sender(options.m_sender) {
    if (!m_handle) throw init_error("Can't create cURL multi");
    MULTI_LOG(7) << ": Handle created";
    auto set = [this](CURLMoption option, auto value) {
        CURLMcode code = curl_multi_setopt(m_handle.get(), option, value);
        if (code != CURLM_OK)
            throw init_error("Can't set option=" + std::to_string(int(option)) + ": " + curl_multi_strerror(code));
    };
    set(CURLMOPT_SOCKETFUNCTION, &Multi::socketCallback);
    set(CURLMOPT_SOCKETDATA, static_cast<void*>(this));
    set(CURLMOPT_TIMERFUNCTION, &Multi::timerCallback);
    set(CURLMOPT_TIMERDATA, static_cast<void*>(this));
    if (options.m_maxConnects > std::uint32_t(std::numeric_limits<std::int32_t>::max()))
        throw init_error(std::string("Can't set MAXCONNECTS: ") + "too large");
    set(CURLMOPT_MAXCONNECTS, static_cast<long>(options.m_maxConnects));
    MULTI_LOG(6) << ": Constructed";
}

Multi::~Multi() {
    m_destroying = true;
    MULTI_LOG(6) << ": Destroying";
    for (auto& easy : m_easies) {
        easy->abort();
        prv_remove(*easy);
    }
    prv_cancelTimer();
    m_easies.clear();
    m_handle.reset();
    // libcurl normally says REMOVE for each socket; make sure no watch points at this object.
    for (int socket : m_sockets) m_loop.unmonitor(socket);
}

bool Multi::sendRequest(boost::function<void(Response&)> const& completion, std::string const& url,
                        RequestOptions const& options) {
    try {
        new SelfDeletingRequest(*this, completion, url, options);
        return true;
    } catch (exception const& e) {
        MULTI_LOG(3) << ": Can't issue request: " << e.what();
        return false;
    }
}

boost::shared_ptr<Response> Multi::send(boost::weak_ptr<Request> const& request, std::string const& url,
                                        RequestOptions const& options) {
    if (m_destroying) throw init_error("Multi is destroying");
    if (m_sender) return m_sender->send(request, url, options);
    std::unique_ptr<detail::Easy> easy(new detail::Easy(*this, request, url, options, m_defaultCaPath));
    CURLMcode code = curl_multi_add_handle(m_handle.get(), easy->handle());
    if (code != CURLM_OK) {
        MULTI_LOG(2) << ": Can't add new " << *easy << " to multi handle: " << curl_multi_strerror(code);
        throw init_error("Can't add easy handle");
    }
    m_easies.push_front(std::move(easy));
    m_easies.front()->position() = m_easies.begin();
    return m_easies.front()->response();
}

int Multi::socketCallback(void* handle, int socket, int what, void* data, void*) {
    Multi& self = *static_cast<Multi*>(data);
    detail::SocketWish wish = detail::socketWish(what);
    char* easy = nullptr;
    curl_easy_getinfo(handle, CURLINFO_PRIVATE, &easy);
    ORV_LOG(7) << PrintedEasy{reinterpret_cast<detail::Easy*>(easy)} << ": Monitoring change: fd=" << socket
               << " what=" << wish.name;
    if (wish.remove) {
        self.m_sockets.erase(socket);
        self.m_loop.unmonitor(socket);
    } else {
        self.m_sockets.insert(socket);
        self.m_loop.monitor(socket, wish.events,
                            boost::bind(&Multi::prv_socketEvent, &self, socket, boost::placeholders::_1));
    }
    return 0;
}

int Multi::timerCallback(void*, long timeoutMs, void* data) {
    Multi& self = *static_cast<Multi*>(data);
    MULTI_LOG(7) << ": Timeout change: " << timeoutMs << " ms";
    self.prv_cancelTimer();
    if (timeoutMs < 0) return 0;
    self.m_timer.reset(new io::TimerTask(
        boost::bind(&Multi::prv_socketEvent, &self, int(CURL_SOCKET_TIMEOUT), io::Event::None), "http timer",
        boost::posix_time::milliseconds(timeoutMs), false, false, io::TimePoint::now()));
    self.m_loop.schedule(self.m_timer);
    return 0;
}

void Multi::prv_cancelTimer() {
    if (!m_timer) return;
    m_timer->m_cancelled = true;
    m_timer.reset();
}

void Multi::prv_socketEvent(int socket, io::Event::type events) {
    int mask = detail::socketActionMask(events);
    MULTI_LOG(7) << ": Calling curl_multi_socket_action() for fd=" << socket << " events=" << events << " (" << mask
                 << ")";
    int running = 0;
    CURLMcode code = curl_multi_socket_action(m_handle.get(), socket, mask, &running);
    if (code != CURLM_OK && code != CURLM_CALL_MULTI_PERFORM) {
        MULTI_LOG(2) << ": curl_multi_perform() error: " << curl_multi_strerror(code);
        return;
    }
    MULTI_LOG(7) << ": Looking for completed requests";
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_handle.get(), &queued)) {
        if (message->msg == CURLMSG_DONE) prv_complete(message->easy_handle, message->data.result);
    }
}

void Multi::prv_complete(void* handle, int code) {
    detail::Easy* easy = prv_find(handle);
    if (!easy) return;
    easy->onDone(code);
    prv_remove(*easy);
    m_easies.erase(easy->position());
}

detail::Easy* Multi::prv_find(void* handle) const {
    char* easy = nullptr;
    CURLcode code = curl_easy_getinfo(handle, CURLINFO_PRIVATE, &easy);
    if (code != CURLE_OK || !easy) {
        MULTI_LOG(2) << ": Can't get private data from easy handle=" << handle << ": " << curl_easy_strerror(code);
        return nullptr;
    }
    return reinterpret_cast<detail::Easy*>(easy);
}

void Multi::prv_remove(detail::Easy& easy) {
    MULTI_LOG(7) << ": Removing " << easy;
    CURLMcode code = curl_multi_remove_handle(m_handle.get(), easy.handle());
    if (code != CURLM_OK)
        MULTI_LOG(2) << ": Couldn't remove easy handle for " << easy << ": " << curl_multi_strerror(code);
}

}  // namespace orv::http
