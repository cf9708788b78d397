#include "pavcore/channels/Hype.h"

#include "pavcore/channels/detail/md5Hex.h"
#include "pavcore/core/data/Profile.h"
#include "runtime/http/Multi.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

#include <exception>
#include <sstream>
#include <utility>

namespace pav::channels {

namespace {

#define HYPE_LOG(severity) ORV_LOG(severity) << "pav::channels::Hype: "

char const* methodName(orv::http::Method::type method) {
    switch (method) {
    case orv::http::Method::GET: return "GET";
    case orv::http::Method::POST: return "POST";
    case orv::http::Method::PUT: return "PUT";
    case orv::http::Method::DELETE: return "DELETE";
    }
    return "";
}

// The quoted value after name + "=\"" from position from on; "" reason when found.
bool findValue(std::string const& header, std::size_t from, char const* name, std::string& value, std::string& reason) {
    std::string const key = std::string(name) + "=\"";
    std::size_t const start = header.find(key, from);
    if (start == std::string::npos) {
        reason = std::string("Missing ") + name + " value.";
        return false;
    }
    std::size_t const begin = start + key.size();
    std::size_t const end = header.find('"', begin);
    if (end == std::string::npos) {
        reason = std::string("Malformed ") + name + " value.";
        return false;
    }
    value = header.substr(begin, end - begin);
    return true;
}

}  // namespace

char const* const Hype::defaultSharedSecret = "WqovmAcjDRn7tA4M64jx9XfVairK5fDnQoVmN9H4iQ0=";

Hype::Hype(orv::http::Multi& http, boost::posix_time::time_duration responseTimeout, std::uint32_t maxResponseSize,
           std::string urlPrefix, bool verifyCertificate, std::string deviceModel, data::Profile& profile,
           std::string sharedSecret)
    : m_http(http),
      m_responseTimeout(responseTimeout),
      m_maxResponseSize(maxResponseSize),
      m_urlPrefix(std::move(urlPrefix)),
      m_verifyCertificate(verifyCertificate),
      m_deviceModel(std::move(deviceModel)),
      m_profile(profile),
      m_sharedSecret(std::move(sharedSecret)) {}

void Hype::setToken(std::string const& token, std::string const& secret) {
    m_token = token;
    m_secret = secret;
}

void Hype::clearToken() {
    m_token.clear();
    m_secret.clear();
}

bool Hype::parseChallenge(std::string const& header, Challenge& challenge, std::string& reason) {
    std::size_t const scheme = header.find("WMIDDigest ");
    if (scheme == std::string::npos) {
        reason = "Missing WMIDDigest.";
        return false;
    }
    return findValue(header, scheme, "realm", challenge.realm, reason) &&
           findValue(header, scheme, "nonce", challenge.nonce, reason) &&
           findValue(header, scheme, "opaque", challenge.opaque, reason);
}

std::string Hype::digestResponse(std::string const& realm, std::string const& nonce, std::string const& sharedSecret,
                                 std::string const& secret, orv::http::Method::type method, std::string const& path) {
    std::string const ha1 = detail::md5Hex("pav:" + realm + ":" + sharedSecret + ":" + secret);
    std::string const ha2 = detail::md5Hex(std::string(methodName(method)) + ":" + path);
    return detail::md5Hex(ha1 + ":" + nonce + ":" + ha2);
}

orv::http::RequestOptions Hype::prv_requestOptions(orv::http::Method::type method) const {
    orv::http::RequestOptions options;
    options.m_timeout = m_responseTimeout;
    options.m_maxResponseSize = m_maxResponseSize;
    options.m_verifyPeer = m_verifyCertificate;
    // The challenge comes in a header.
    options.m_collectHeaders = true;
    options.m_method = method;
    if (method == orv::http::Method::POST || method == orv::http::Method::PUT) {
        options.addHeader("Content-Type", "application/json; charset=UTF-8");
        options.addHeader("Expect", "");
    }
    std::ostringstream client;
    client << "device=" << m_deviceModel << ", os=" << m_profile.javaAppVersion << ", pin=" << m_profile.pin.text()
           << ", app_version=" << m_profile.clientBundle;
    options.addHeader("X-Meadow-Client", client.str());
    options.m_logEntity = true;
    options.m_logResponse = true;
    return options;
}

bool Hype::sendRequest(Completion const& completion, std::string const& path, orv::http::Method::type method,
                       boost::optional<std::string> const& body, boost::optional<std::string> const& query) {
    if (m_token.empty() || m_secret.empty()) {
        HYPE_LOG(2) << "Can't send request when token or secret is not set";
        return false;
    }
    orv::http::RequestOptions options = prv_requestOptions(method);
    if (body) options.m_entity = *body;
    std::string const url = m_urlPrefix + path + query.value_or("");
    if (!m_http.sendRequest(boost::bind(&Hype::prv_processResponse, this, completion, true, path, method, body, query,
                                        boost::placeholders::_1),
                            url, options)) {
        HYPE_LOG(2) << "Can't send request to url=" << m_urlPrefix << path;
        return false;
    }
    return true;
}

void Hype::prv_processResponse(Completion const& completion, bool challengeAllowed, std::string const& path,
                               orv::http::Method::type method, boost::optional<std::string> const& body,
                               boost::optional<std::string> const& query, orv::http::Response& response) {
    if (!challengeAllowed || response.status() != 401) {
        HYPE_LOG(6) << "Not processing hype response. "
                    << "Passing to completionFunction";
        completion(response);
        return;
    }
    HYPE_LOG(6) << "Processing hype authentication challenge";
    auto const found = response.headers().find("WWW-Authenticate");
    if (found == response.headers().end() || found->second.empty()) {
        HYPE_LOG(3) << "Not processing hype response. "
                    << "Missing WWW-Authenticate header Passing to completionFunction";
        completion(response);
        return;
    }
    std::string const& header = found->second;
    Challenge challenge;
    std::string reason;
    if (!parseChallenge(header, challenge, reason)) {
        HYPE_LOG(3) << "Not processing hype response. " << reason << " Header=\"" << header << "\"";
        completion(response);
        return;
    }
    HYPE_LOG(6) << "WWW-Authenticate=\"" << header << "\"";
    std::string digest;
    try {
        // The shared secret, the identity secret and HA1 (which stands in for both) stay out of the log.
        HYPE_LOG(6) << "Calculating A1=MD5(pav:" << challenge.realm << ":(shared secret):(secret))";
        HYPE_LOG(6) << "Calculating A2=MD5(" << methodName(method) << ":" << path << ")";
        digest = digestResponse(challenge.realm, challenge.nonce, m_sharedSecret, m_secret, method, path);
        HYPE_LOG(6) << "Calculated response=" << digest;
    } catch (std::exception const& e) {
        HYPE_LOG(2) << "Can't answer the hype challenge: " << e.what();
        completion(response);
        return;
    }
    orv::http::RequestOptions options = prv_requestOptions(method);
    if (body) options.m_entity = *body;
    std::ostringstream authorization;
    authorization << "WMIDDigest username=\"pav\", realm=\"" << challenge.realm << "\", nonce=\"" << challenge.nonce
                  << "\", uri=\"" << path << "\", nc=\"1\", response=\"" << digest << "\", opaque=\""
                  << challenge.opaque << "\"";
    options.addHeader("X-Meadow-Authorization", authorization.str());
    options.addHeader("X-Meadow-User-Auth", "WMIDDigest " + m_token);
    std::string const url = m_urlPrefix + path + query.value_or("");
    if (!m_http.sendRequest(boost::bind(&Hype::prv_processResponse, this, completion, false, path, method, body, query,
                                        boost::placeholders::_1),
                            url, options)) {
        HYPE_LOG(2) << "Can't send retry request to url=" << m_urlPrefix << path;
        completion(response);
    }
}

}  // namespace pav::channels
