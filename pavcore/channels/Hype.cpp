#include "pavcore/channels/Hype.h"

#include <utility>

namespace pav::channels {

Hype::Hype(orv::http::Multi& http, boost::posix_time::time_duration responseTimeout, std::uint32_t maxResponseSize,
           std::string urlPrefix, bool verifyCertificate, std::string deviceModel, data::Profile& profile)
    : m_http(http),
      m_responseTimeout(responseTimeout),
      m_maxResponseSize(maxResponseSize),
      m_urlPrefix(std::move(urlPrefix)),
      m_verifyCertificate(verifyCertificate),
      m_deviceModel(std::move(deviceModel)),
      m_profile(profile) {}

void Hype::setToken(std::string const& token, std::string const& secret) {
    m_token = token;
    m_secret = secret;
}

void Hype::clearToken() {
    m_token.clear();
    m_secret.clear();
}

}  // namespace pav::channels
