// Client of the promoted-content service that keeps read, visit and hype marks. Holds the
// identity token and secret of that service; the channels client renews them.
#ifndef PAV_CHANNELS_HYPE_H
#define PAV_CHANNELS_HYPE_H

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <cstdint>
#include <string>

namespace orv::http {
class Multi;
}
namespace pav::data {
class Profile;
}

namespace pav::channels {

class Hype {
public:
    Hype(orv::http::Multi& http, boost::posix_time::time_duration responseTimeout, std::uint32_t maxResponseSize,
         std::string urlPrefix, bool verifyCertificate, std::string deviceModel, data::Profile& profile);
    Hype(Hype const&) = delete;
    Hype& operator=(Hype const&) = delete;

    void setToken(std::string const& token, std::string const& secret);
    void clearToken();
    std::string const& token() const { return m_token; }
    std::string const& secret() const { return m_secret; }
    // Requests go out only with both.
    bool hasToken() const { return !m_token.empty() && !m_secret.empty(); }

private:
    // The requests of the marks use these.
    [[maybe_unused]] orv::http::Multi& m_http;
    boost::posix_time::time_duration const m_responseTimeout;
    [[maybe_unused]] std::uint32_t const m_maxResponseSize;
    std::string const m_urlPrefix;
    [[maybe_unused]] bool const m_verifyCertificate;
    std::string const m_deviceModel;
    [[maybe_unused]] data::Profile& m_profile;
    std::string m_token;
    std::string m_secret;
};

}  // namespace pav::channels

#endif
