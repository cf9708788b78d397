// The identity library's asynchronous interface for the core service: its descriptor on the loop,
// numbered token and PIN requests whose C callbacks become calls of the callers' functions, and a
// reconnect every 60 s while the library is unavailable. Only one may exist at a time.
#ifndef PAV_DEVICE_WMIDCLIENT_H
#define PAV_DEVICE_WMIDCLIENT_H

#include "platform/wmid/wmid.h"
#include "runtime/io/Event.h"
#include "runtime/io/TimerTask.h"
#include "runtime/pin/Pin.h"

#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace orv::io {
class AsyncLoop;
}

namespace pav::device {

class Timers;

class WmidClient {
public:
    // Success: the token and, when the library gave one, the secret; failure: two empty values.
    using TokenCallback =
        boost::function<void(boost::optional<std::string> const& token, boost::optional<std::string> const& secret)>;
    // Success: the set (valid during the call); failure: null.
    using PinCallback = boost::function<void(std::set<orv::pin::Pin> const* pins)>;

    struct PinRequest {
        std::string ecoId;
        PinCallback callback;
        bool serviceScoped;
    };

    // Throws pav::device::exception while another instance exists. Timers: the loop's by default.
    explicit WmidClient(orv::io::AsyncLoop& loop, std::shared_ptr<Timers> timers = nullptr);
    ~WmidClient();
    WmidClient(WmidClient const&) = delete;
    WmidClient& operator=(WmidClient const&) = delete;

    // True: the callback will be called once later. False: for tokens never; for PINs it already
    // was, with null.
    bool getChannelsToken(TokenCallback const& callback);
    bool getHypeToken(TokenCallback const& callback);
    bool getEcoIdPins(PinCallback const& callback, std::string const& ecoId);

    bool connected() const { return m_fd != -1; }

    struct GetToken {
        static void success(char const* token, int count, wmid_token_param_t const* params, void* id);
        static void failure(int code, void* id);
    };
    struct GetEcoIdPins {
        static void success(char const* response, void* id);
        static void failure(int code, void* id);
    };

private:
    void prv_connect();
    void prv_close(bool cancel);
    void prv_scheduleRetry();
    void prv_retry();
    void prv_handle(orv::io::Event::type events);
    bool prv_requestToken(char const* scope, TokenCallback const& callback);
    bool prv_requestPins(std::uint32_t id, std::string const& ecoId, PinCallback const& callback, bool serviceScoped);
    static bool prv_parsePins(std::uint32_t id, char const* response, std::set<orv::pin::Pin>& pins);

    orv::io::AsyncLoop& m_loop;
    std::shared_ptr<Timers> m_timers;
    int m_fd;
    boost::shared_ptr<orv::io::TimerTask> m_retryTimer;
    std::map<std::uint32_t, std::unique_ptr<PinRequest>> m_pinRequests;
    std::map<std::uint32_t, TokenCallback> m_tokenRequests;
    std::uint32_t m_nextRequestId;

    static WmidClient* st_instance;
};

}  // namespace pav::device

#endif
