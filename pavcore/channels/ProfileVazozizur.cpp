#include "pavcore/channels/ProfileVazozizur.h"

#include "crypto/encryptedPin.h"
#include "pavcore/core/data/Profile.h"
#include "runtime/http/Multi.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

#include <exception>
#include <utility>

namespace pav::channels {

namespace {

#define PROFILE_LOG(severity) ORV_LOG(severity) << "pav::channels::ProfileVazozizur: "

// The id goes into the URL path: decimal digits only.
bool isRegistrationId(std::string const& id) {
    if (id.empty() || id.size() > 19) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

ProfileVazozizur::ProfileVazozizur(orv::http::Multi& http, boost::posix_time::time_duration responseTimeout,
                                   std::uint32_t maxResponseSize, std::string urlPrefix, bool verifyCertificate,
                                   data::Profile& profile)
    : m_http(http),
      m_responseTimeout(responseTimeout),
      m_maxResponseSize(maxResponseSize),
      m_urlPrefix(std::move(urlPrefix)),
      m_verifyCertificate(verifyCertificate),
      m_profile(profile) {}

bool ProfileVazozizur::requestAvatar(std::string const& registrationId, AvatarCompletion const& completion) {
    PROFILE_LOG(5) << "Requesting avatar for registrationId=" << registrationId;
    if (!isRegistrationId(registrationId)) {
        PROFILE_LOG(2) << "Failing avatar request for registrationId=" << registrationId << "; not a registration id";
        return false;
    }
    boost::optional<std::int64_t> const& own = m_profile.address.registrationId();
    if (!own) {
        PROFILE_LOG(2) << "Failing avatar request for registrationId=" << registrationId << "; No registration id set";
        return false;
    }
    std::string token;
    if (!crypto::decryptPinData(m_profile.registrationKey, m_profile.registrationPassword, token, true)) {
        PROFILE_LOG(2) << "Failing avatar request for registrationId=" << registrationId << "; failed to decrypt token";
        return false;
    }
    orv::http::RequestOptions options = prv_requestOptions(*own, token, orv::http::Method::GET);
    if (!m_http.sendRequest(
            boost::bind(&ProfileVazozizur::prv_handleAvatar, this, registrationId, completion, boost::placeholders::_1),
            m_urlPrefix + "avatar/" + registrationId, options)) {
        PROFILE_LOG(2) << "Can't send avatar request for registrationId=" << registrationId;
        return false;
    }
    return true;
}

orv::http::RequestOptions ProfileVazozizur::prv_requestOptions(std::int64_t ownRegistrationId, std::string const& token,
                                                               orv::http::Method::type method) const {
    orv::http::RequestOptions options;
    options.m_timeout = m_responseTimeout;
    options.m_maxResponseSize = m_maxResponseSize;
    options.m_verifyPeer = m_verifyCertificate;
    options.m_method = method;
    options.addHeader("X-PAV-auth", "pavprofile:1:" + std::to_string(ownRegistrationId) + ":" + token);
    // The header carries the token: never logged.
    options.m_logHeaders = false;
    options.m_logEntity = false;
    options.m_logResponse = true;
    return options;
}

void ProfileVazozizur::prv_handleAvatar(std::string const& registrationId, AvatarCompletion const& completion,
                                        orv::http::Response& response) {
    PROFILE_LOG(5) << "Received response with status=" << response.status()
                   << " when fetching avatar for registrationId=" << registrationId;
    if (response.status() == 200) {
        completion(true, response.body());
    } else if (response.status() == 404) {
        completion(true, std::string());
    } else {
        PROFILE_LOG(3) << "Received failure response when fetching avatar for registrationId=" << registrationId << "; "
                       << response.body();
        completion(false, std::string());
    }
}

}  // namespace pav::channels
