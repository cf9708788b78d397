// Client of the promoted-content service that keeps read, visit and hype marks. That service
// answers a first request with a "WMIDDigest" challenge; the client repeats the request once with
// a digest of the challenge, the shared secret of the application and the identity secret. Holds
// the identity token and secret of that service; the channels client renews them.
#ifndef PAV_CHANNELS_HYPE_H
#define PAV_CHANNELS_HYPE_H

#include "runtime/http/Method.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/function.hpp>
#include <boost/optional.hpp>

#include <cstdint>
#include <string>

namespace orv::http {
class Multi;
class Response;
struct RequestOptions;
}  // namespace orv::http
namespace pav::data {
class Profile;
}

namespace pav::channels {

class Hype {
public:
    using Completion = boost::function<void(orv::http::Response&)>;

    // The default of the setting "channels.hypeSharedSecret": 32 bytes in base64.
    static char const* const defaultSharedSecret;

    Hype(orv::http::Multi& http, boost::posix_time::time_duration responseTimeout, std::uint32_t maxResponseSize,
         std::string urlPrefix, bool verifyCertificate, std::string deviceModel, data::Profile& profile,
         std::string sharedSecret = defaultSharedSecret);
    Hype(Hype const&) = delete;
    Hype& operator=(Hype const&) = delete;

    void setToken(std::string const& token, std::string const& secret);
    void clearToken();
    std::string const& token() const { return m_token; }
    std::string const& secret() const { return m_secret; }
    // Requests go out only with both.
    bool hasToken() const { return !m_token.empty() && !m_secret.empty(); }

    // Requests prefix + path + query (the query with its "?", appended as it is). The completion
    // gets exactly one response when this returns true: the first one unless it is a challenge that
    // can be answered, else the answer to the one repeated request. False (nothing called) without
    // a token and secret or when the request can't be started.
    bool sendRequest(Completion const& completion, std::string const& path, orv::http::Method::type method,
                     boost::optional<std::string> const& body = boost::none,
                     boost::optional<std::string> const& query = boost::none);

    // The challenge's parameters, searched from "WMIDDigest "; on failure the reason names what is
    // missing or malformed (without the header).
    struct Challenge {
        std::string realm;
        std::string nonce;
        std::string opaque;
    };
    static bool parseChallenge(std::string const& header, Challenge& challenge, std::string& reason);
    // hex(MD5(hex(MD5("pav:" realm ":" shared ":" secret)) ":" nonce ":" hex(MD5(method ":" path)))).
    static std::string digestResponse(std::string const& realm, std::string const& nonce,
                                      std::string const& sharedSecret, std::string const& secret,
                                      orv::http::Method::type method, std::string const& path);

private:
    orv::http::RequestOptions prv_requestOptions(orv::http::Method::type method) const;
    void prv_processResponse(Completion const& completion, bool challengeAllowed, std::string const& path,
                             orv::http::Method::type method, boost::optional<std::string> const& body,
                             boost::optional<std::string> const& query, orv::http::Response& response);
    orv::http::Multi& m_http;
    boost::posix_time::time_duration const m_responseTimeout;
    std::uint32_t const m_maxResponseSize;
    std::string const m_urlPrefix;
    bool const m_verifyCertificate;
    std::string const m_deviceModel;
    data::Profile& m_profile;
    std::string const m_sharedSecret;
    std::string m_token;
    std::string m_secret;
};

}  // namespace pav::channels

#endif
