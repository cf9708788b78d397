// The groups service's HTTPS client of the picture cloud: country lookup (two steps), access token,
// PIN registration, upload and download. Every outcome reaches one completion callback as (request
// id, kind, result, value); the connection keeps no state about transfers.
#ifndef TUQ_VERIDIA_CONNECTION_H
#define TUQ_VERIDIA_CONNECTION_H

#include "runtime/algorithm/Liveness.h"
#include "runtime/os/Permissions.h"
#include "wmgroups/veridia/CloudRequests.h"
#include "wmgroups/veridia/RequestType.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/regex_fwd.hpp>
#include <functional>
#include <string>

namespace orv::http {
class Multi;
class Response;
struct RequestOptions;
}  // namespace orv::http

namespace tuq::veridia {

class Connection final : public CloudRequests {
public:
    // The configuration's "veridia." values, with their defaults.
    struct Settings {
        bool verifyPeer = true;
        boost::posix_time::time_duration timeout = boost::posix_time::seconds(900);
        std::string caPath;
        std::string userAgent = "wmgroups/1.0";
        std::string cipherList = "HIGH:!aNULL:!eNULL:!SRP:!SSLv2";
    };
    using Completion = std::function<void(unsigned id, RequestType kind, unsigned result, std::string const& value)>;
    using PinBlocked = std::function<bool()>;

    // Results besides HTTP statuses: 0 is a transfer that failed (no answer), and this one a local
    // failure (file not readable or creatable, an answer without the expected value, a request that
    // could not start), so that it is never taken for a status the server sent.
    static constexpr unsigned st_localFailure = 1;
    static constexpr unsigned st_ok = 200;

    Connection(orv::http::Multi& http, orv::os::Permissions const& filePermissions, Settings const& settings);
    ~Connection();
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;

    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    void setPinBlocked(PinBlocked pinBlocked) { m_pinBlocked = std::move(pinBlocked); }

    // The requests. Base URLs are used unchanged with the path appended; query values are
    // URL-encoded; authHeader is a whole header line ("X-Veridia-Auth:" and the token).
    void getMccUrl(std::string const& lookupUrl, unsigned id) override;
    void getAuthToken(std::string const& baseUrl, std::string const& authHeader, unsigned id) override;
    void registerPin(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                     unsigned id) override;
    // fileId comes from another member: anything but digits is refused without a request.
    void requestDownload(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                         std::string const& fileId, std::string const& destination, unsigned id) override;
    void requestUpload(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                       std::string const& source, unsigned id) override;

    // The answer of one request.
    void veridiaResponse(unsigned id, RequestType kind, std::string const& path, orv::http::Response& response);

    // The first capture of the first match; false without a match.
    static bool parseResponse(std::string const& body, boost::regex const& expression, std::string& value);

private:
    // False (logged) when the own profile is blocked.
    bool prv_allowed(char const* operation, unsigned id) const;
    orv::http::RequestOptions prv_makeRequestOptions(bool post, bool serviceHeader) const;
    void prv_send(unsigned id, RequestType kind, std::string const& url, orv::http::RequestOptions const& options,
                  std::string const& path = std::string());
    void prv_lookupMcc(std::string const& url, unsigned id);
    void prv_sendError(unsigned id, RequestType kind);
    void prv_complete(unsigned id, RequestType kind, unsigned result, std::string const& value);
    void prv_storeDownload(unsigned id, std::string const& path, std::string const& body);

    orv::http::Multi& m_http;
    orv::os::Permissions m_filePermissions;
    bool m_verifyPeer;
    boost::posix_time::time_duration m_timeout;
    std::string m_caPath;
    std::string m_userAgentHeader;
    std::string m_cipherList;
    Completion m_completion;
    PinBlocked m_pinBlocked;
    orv::algorithm::Liveness<Connection> m_self;
};

}  // namespace tuq::veridia

#endif
