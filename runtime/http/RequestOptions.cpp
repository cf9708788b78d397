#include "runtime/http/RequestOptions.h"

#include <curl/curl.h>
#include <new>
#include <utility>

namespace orv::http {

namespace {

curl_slist* append(curl_slist* list, std::string const& line) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) throw std::bad_alloc();
    return grown;
}

}  // namespace

RequestOptions::RequestOptions()
    : m_timeout(boost::posix_time::seconds(300)),
      m_headers(nullptr),
      m_method(Method::GET),
      m_maxRedirects(10),
      m_authType(0),
      m_collectHeaders(false),
      m_unrestrictedAuth(false),
      m_verifyPeer(true),
      m_showUrl(true),
      m_logHeaders(true),
      m_logEntity(false),
      m_logResponse(false) {}

RequestOptions::RequestOptions(RequestOptions const& other)
    : m_timeout(other.m_timeout),
      m_headers(nullptr),
      m_entity(other.m_entity),
      m_method(other.m_method),
      m_maxRedirects(other.m_maxRedirects),
      m_authType(other.m_authType),
      m_username(other.m_username),
      m_password(other.m_password),
      m_caPath(other.m_caPath),
      m_cipherList(other.m_cipherList),
      m_share(other.m_share),
      m_maxResponseSize(other.m_maxResponseSize),
      m_collectHeaders(other.m_collectHeaders),
      m_unrestrictedAuth(other.m_unrestrictedAuth),
      m_verifyPeer(other.m_verifyPeer),
      m_showUrl(other.m_showUrl),
      m_logHeaders(other.m_logHeaders),
      m_logEntity(other.m_logEntity),
      m_logResponse(other.m_logResponse) {
    try {
        for (curl_slist* line = other.m_headers; line; line = line->next) m_headers = append(m_headers, line->data);
    } catch (...) {
        curl_slist_free_all(m_headers);
        throw;
    }
}

RequestOptions::RequestOptions(RequestOptions&& other) noexcept
    : m_timeout(other.m_timeout),
      m_headers(other.m_headers),
      m_entity(std::move(other.m_entity)),
      m_method(other.m_method),
      m_maxRedirects(other.m_maxRedirects),
      m_authType(other.m_authType),
      m_username(std::move(other.m_username)),
      m_password(std::move(other.m_password)),
      m_caPath(std::move(other.m_caPath)),
      m_cipherList(std::move(other.m_cipherList)),
      m_share(std::move(other.m_share)),
      m_maxResponseSize(other.m_maxResponseSize),
      m_collectHeaders(other.m_collectHeaders),
      m_unrestrictedAuth(other.m_unrestrictedAuth),
      m_verifyPeer(other.m_verifyPeer),
      m_showUrl(other.m_showUrl),
      m_logHeaders(other.m_logHeaders),
      m_logEntity(other.m_logEntity),
      m_logResponse(other.m_logResponse) {
    other.m_headers = nullptr;
}

RequestOptions& RequestOptions::operator=(RequestOptions other) noexcept {
    std::swap(m_timeout, other.m_timeout);
    std::swap(m_headers, other.m_headers);
    m_entity.swap(other.m_entity);
    m_method = other.m_method;
    m_maxRedirects = other.m_maxRedirects;
    m_authType = other.m_authType;
    m_username.swap(other.m_username);
    m_password.swap(other.m_password);
    m_caPath.swap(other.m_caPath);
    m_cipherList.swap(other.m_cipherList);
    m_share.swap(other.m_share);
    m_maxResponseSize = other.m_maxResponseSize;
    m_collectHeaders = other.m_collectHeaders;
    m_unrestrictedAuth = other.m_unrestrictedAuth;
    m_verifyPeer = other.m_verifyPeer;
    m_showUrl = other.m_showUrl;
    m_logHeaders = other.m_logHeaders;
    m_logEntity = other.m_logEntity;
    m_logResponse = other.m_logResponse;
    return *this;
}

RequestOptions::~RequestOptions() { curl_slist_free_all(m_headers); }

void RequestOptions::addHeader(char const* name, char const* value) {
    addHeader(name, std::char_traits<char>::length(name), value, std::char_traits<char>::length(value));
}

void RequestOptions::addHeader(char const* name, std::string const& value) {
    addHeader(name, std::char_traits<char>::length(name), value.data(), value.size());
}

void RequestOptions::addHeader(char const* name, std::size_t nameLength, char const* value, std::size_t valueLength) {
    std::string line(name, nameLength);
    line += valueLength ? ": " : ":";
    line.append(value, valueLength);
    m_headers = append(m_headers, line);
}

void RequestOptions::addHeaders(std::map<std::string, std::string> const& headers) {
    for (auto const& entry : headers)
        addHeader(entry.first.c_str(), entry.first.size(), entry.second.data(), entry.second.size());
}

}  // namespace orv::http
