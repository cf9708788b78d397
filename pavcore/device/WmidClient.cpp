#include "pavcore/device/WmidClient.h"

#include "pavcore/device/Timers.h"
#include "pavcore/device/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <cstring>

#define WMID_LOG(severity) ORV_LOG(severity) << "pav::device::WmidClient: "

namespace pav::device {

namespace {

char const* const tokenType = "WMIDAuthN_1";
char const* const channelsScope = "urn:wmid:v1:pavchannels";
char const* const hypeScope = "urn:wmid:v1:meadow-tag";
char const* const secretName = "TOKEN_SECRET";

void* asUserData(std::uint32_t id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
std::uint32_t asId(void* user) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(user)); }

// The library's level for the service's log threshold.
char const* libraryLogLevel(int threshold) {
    if (threshold <= 2) return "Emerg";
    if (threshold == 3) return "Warn";
    if (threshold <= 5) return "Info";
    return "Debug";
}

void guiDisabled(void*) { WMID_LOG(6) << "GUI interactions disabled"; }
void guiFailed(int code, void*) {
    WMID_LOG(3) << "Disabling GUI interactions failed with error=" << code << "; continuing anyway";
}

}  // namespace

WmidClient* WmidClient::st_instance = nullptr;

WmidClient::WmidClient(orv::io::AsyncLoop& loop, std::shared_ptr<Timers> timers)
    : m_loop(loop), m_timers(timers ? timers : std::make_shared<Timers>(loop)), m_fd(-1), m_nextRequestId(0) {
    if (st_instance) throw exception("The WMID API requires that only one instance may exist at a time");
    wmid_profile_set_option(WMID_OPTION_LOG_LEVEL, libraryLogLevel(orv::log::detail::SlogHelper::m_logThreshold));
    prv_connect();
    st_instance = this;
}

WmidClient::~WmidClient() {
    prv_close(false);
    if (st_instance == this) st_instance = nullptr;
}

bool WmidClient::getChannelsToken(TokenCallback const& callback) {
    WMID_LOG(5) << "Requesting Channels token";
    return prv_requestToken(channelsScope, callback);
}

bool WmidClient::getHypeToken(TokenCallback const& callback) {
    WMID_LOG(5) << "Requesting Hype token";
    return prv_requestToken(hypeScope, callback);
}

bool WmidClient::getEcoIdPins(PinCallback const& callback, std::string const& ecoId) {
    std::uint32_t const id = m_nextRequestId++;
    WMID_LOG(5) << "Requesting pins for ecoId size=" << ecoId.size();
    if (prv_requestPins(id, ecoId, callback, true)) return true;
    if (callback) callback(nullptr);
    return false;
}

void WmidClient::prv_connect() {
    prv_close(true);
    WMID_LOG(6) << "Connecting to WMID";
    int const fd = wmid_profile_get_fd();
    if (fd == -1) {
        WMID_LOG(2) << "Cannot connect to WMID; will retry";
        prv_scheduleRetry();
        return;
    }
    m_fd = fd;
    m_loop.monitor(m_fd, orv::io::Event::Read, [this](orv::io::Event::type events) { prv_handle(events); });
    WMID_LOG(5) << "Connected to WMID on fd=" << m_fd;
    if (int const result = wmid_profile_set_gui_allowed(0, guiDisabled, guiFailed, nullptr)) guiFailed(result, nullptr);
}

void WmidClient::prv_close(bool cancel) {
    if (m_retryTimer) {
        m_retryTimer->m_cancelled = true;
        m_retryTimer.reset();
    }
    if (m_fd == -1) return;
    WMID_LOG(5) << "Closing WMID connection on fd=" << m_fd;
    if (int const result = wmid_profile_close_fd())
        WMID_LOG(2) << "Couldn't close WMID connection on fd=" << m_fd << ": error=" << result
                    << "; trying to continue anyway";
    m_loop.unmonitor(m_fd);
    m_fd = -1;
    if (!cancel) return;
    if (!m_pinRequests.empty()) {
        WMID_LOG(5) << "Cancelling get pins request(s) on closed connection";
        while (!m_pinRequests.empty()) {
            auto request = std::move(m_pinRequests.begin()->second);
            m_pinRequests.erase(m_pinRequests.begin());
            if (request->callback) request->callback(nullptr);
        }
    }
    if (!m_tokenRequests.empty()) {
        WMID_LOG(5) << "Cancelling get credentials request(s) on closed connection";
        while (!m_tokenRequests.empty()) {
            TokenCallback callback = m_tokenRequests.begin()->second;
            m_tokenRequests.erase(m_tokenRequests.begin());
            if (callback) callback(boost::none, boost::none);
        }
    }
}

void WmidClient::prv_scheduleRetry() {
    if (m_retryTimer) return;
    m_retryTimer = m_timers->start([this] { prv_retry(); }, "WmidClient connect retry", boost::posix_time::seconds(60),
                                   false, false);
}

void WmidClient::prv_retry() {
    m_retryTimer.reset();
    if (m_fd != -1) return;
    WMID_LOG(6) << "Attempting to connect";
    prv_connect();
}

void WmidClient::prv_handle(orv::io::Event::type events) {
    if (m_fd == -1) {
        WMID_LOG(2) << "Ignoring events=" << events << " when fd is not monitored";
        return;
    }
    WMID_LOG(5) << "Calling wmid_profile_handle_fd_change()";
    int const result = wmid_profile_handle_fd_change();
    WMID_LOG(5) << "wmid_profile_handle_fd_change() returned " << result;
    if (result == 0) return;
    WMID_LOG(2) << "WMID client returned error while handling fd=" << m_fd
                << "; that fd is now closed; will retry connection";
    m_loop.unmonitor(m_fd);
    m_fd = -1;
    // The descriptor is gone already: fail what waits on it, PINs first, then reconnect later.
    while (!m_pinRequests.empty()) {
        auto request = std::move(m_pinRequests.begin()->second);
        m_pinRequests.erase(m_pinRequests.begin());
        if (request->callback) request->callback(nullptr);
    }
    while (!m_tokenRequests.empty()) {
        TokenCallback callback = m_tokenRequests.begin()->second;
        m_tokenRequests.erase(m_tokenRequests.begin());
        if (callback) callback(boost::none, boost::none);
    }
    prv_scheduleRetry();
}

bool WmidClient::prv_requestToken(char const* scope, TokenCallback const& callback) {
    std::uint32_t const id = m_nextRequestId++;
    if (!m_tokenRequests.emplace(id, callback).second) {
        WMID_LOG(2) << "Can't request token"
                    << ": Collision of id=" << id;
        return false;
    }
    if (int const result =
            wmid_profile_get_token(tokenType, scope, GetToken::success, GetToken::failure, asUserData(id))) {
        WMID_LOG(2) << "Can't request token"
                    << ": WMID library returned error=" << result;
        m_tokenRequests.erase(id);
        return false;
    }
    return true;
}

bool WmidClient::prv_requestPins(std::uint32_t id, std::string const& ecoId, PinCallback const& callback,
                                 bool serviceScoped) {
    std::string const attribute = "urn:wmid:ecoid:" + ecoId + (serviceScoped ? ":service:PAV:device" : ":device");
    if (!m_pinRequests.emplace(id, std::make_unique<PinRequest>(PinRequest{ecoId, callback, serviceScoped})).second) {
        WMID_LOG(2) << "Can't request pins for ecoId size=" << ecoId.size() << ": Collision of id=" << id
                    << " remembering new request";
        return false;
    }
    if (int const result = wmid_profile_get_user_attribute_property(attribute.c_str(), GetEcoIdPins::success,
                                                                    GetEcoIdPins::failure, asUserData(id))) {
        WMID_LOG(2) << "Can't request pins for ecoId size=" << ecoId.size()
                    << ": WMID library returned error=" << result;
        m_pinRequests.erase(id);
        return false;
    }
    return true;
}

namespace {

// The record of the id, taken out; logged and empty when there is none.
template <typename Map>
bool take(std::uint32_t id, Map& requests, typename Map::mapped_type& out) {
    auto it = requests.find(id);
    if (it == requests.end()) {
        WMID_LOG(3) << "No mapping for WMID callback with id=" << id;
        return false;
    }
    out = std::move(it->second);
    requests.erase(it);
    return true;
}

}  // namespace

void WmidClient::GetToken::success(char const* token, int count, wmid_token_param_t const* params, void* user) {
    std::uint32_t const id = asId(user);
    WMID_LOG(7) << "got token for request id=" << id << ", count=" << count;
    if (!st_instance) {
        WMID_LOG(3) << "No instance when WMID callback fired for id=" << id;
        return;
    }
    TokenCallback callback;
    if (!take(id, st_instance->m_tokenRequests, callback)) return;
    if (!token) {
        WMID_LOG(2) << "Considering token request with id=" << id << " response a failure since it has a NULL value";
        if (callback) callback(boost::none, boost::none);
        return;
    }
    boost::optional<std::string> secret;
    for (int i = 0; params && i < count; ++i) {
        if (!params[i].name || !params[i].value) {
            WMID_LOG(4) << "Ignoring token parameter with null name or value.";
            continue;
        }
        // Names and sizes only: values may be secrets.
        WMID_LOG(7) << "TokenParam{Name=" << params[i].name << ", value size=" << std::strlen(params[i].value) << "}";
        if (std::strcmp(params[i].name, secretName) == 0) {
            secret = std::string(params[i].value);
            break;
        }
    }
    if (callback) callback(std::string(token), secret);
}

void WmidClient::GetToken::failure(int code, void* user) {
    std::uint32_t const id = asId(user);
    WMID_LOG(4) << "Received error response for token request id=" << id << "; error=" << code;
    if (!st_instance) {
        WMID_LOG(3) << "No instance when WMID callback fired for id=" << id;
        return;
    }
    TokenCallback callback;
    if (!take(id, st_instance->m_tokenRequests, callback)) return;
    if (callback) callback(boost::none, boost::none);
}

void WmidClient::GetEcoIdPins::failure(int code, void* user) {
    std::uint32_t const id = asId(user);
    WMID_LOG(4) << "getEcoIdPins() id=" << id << " failed with error=" << code;
    if (!st_instance) {
        WMID_LOG(3) << "No instance when WMID callback fired for id=" << id;
        return;
    }
    std::unique_ptr<PinRequest> request;
    if (!take(id, st_instance->m_pinRequests, request) || !request->callback) return;
    if (code == WMID_ERROR_NOT_FOUND && request->serviceScoped) {
        WMID_LOG(5) << "Falling back to requesting all pins for ecoId size=" << request->ecoId.size();
        if (!st_instance->prv_requestPins(id, request->ecoId, request->callback, false)) request->callback(nullptr);
        return;
    }
    request->callback(nullptr);
}

void WmidClient::GetEcoIdPins::success(char const* response, void* user) {
    std::uint32_t const id = asId(user);
    // The response lists the account's device PINs; its size is enough for the log.
    WMID_LOG(7) << "getEcoIdPins() id=" << id << " responded with: "
                << (response ? std::to_string(std::strlen(response)) + " bytes" : std::string("NULL"));
    if (!st_instance) {
        WMID_LOG(3) << "No instance when WMID callback fired for id=" << id;
        return;
    }
    std::unique_ptr<PinRequest> request;
    if (!take(id, st_instance->m_pinRequests, request) || !request->callback) return;
    if (!response) {
        WMID_LOG(2) << "Considering getEcoIdPins() id=" << id << " response a failure since it has a NULL value";
        request->callback(nullptr);
        return;
    }
    std::set<orv::pin::Pin> pins;
    request->callback(prv_parsePins(id, response, pins) ? &pins : nullptr);
}

bool WmidClient::prv_parsePins(std::uint32_t, char const* response, std::set<orv::pin::Pin>& pins) {
    try {
        orv::json::parser::Object const object{std::string(response)};
        orv::json::parser::Value const& device = object.get("device");
        try {
            if (device.isArray()) {
                for (auto const& element : device.asArray())
                    pins.insert(orv::pin::Pin(element.asObject().get("PIN").asString()));
            } else {
                pins.insert(orv::pin::Pin(device.asObject().get("PIN").asString()));
            }
        } catch (orv::pin::invalid_pin const& e) {
            // What was read before the bad one stands.
            WMID_LOG(5) << "Failed to parse PIN : " << e.what();
        }
        return true;
    } catch (orv::json::parser::exception const& e) {
        WMID_LOG(2) << "Failed to parse getEcoIdPins() response: " << e.what();
        return false;
    }
}

}  // namespace pav::device
