// What one HTTP request is made of, besides its URL.
#ifndef ORV_HTTP_REQUESTOPTIONS_H
#define ORV_HTTP_REQUESTOPTIONS_H

#include "runtime/http/Method.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct curl_slist;

namespace orv::http {

// Sending a request takes the header list and the entity out of the options, so one options object
// serves one request.
struct RequestOptions {
    RequestOptions();
    // Copies duplicate the header list; moves take it.
    RequestOptions(RequestOptions const& other);
    RequestOptions(RequestOptions&& other) noexcept;
    RequestOptions& operator=(RequestOptions other) noexcept;
    ~RequestOptions();

    // Appends "name: value", or "name:" for an empty value (which suppresses a header libcurl adds itself).
    // Throws std::bad_alloc when the list can't grow.
    void addHeader(char const* name, char const* value);
    void addHeader(char const* name, std::string const& value);
    void addHeader(char const* name, std::size_t nameLength, char const* value, std::size_t valueLength);
    void addHeaders(std::map<std::string, std::string> const& headers);

    boost::posix_time::time_duration m_timeout;
    mutable curl_slist* m_headers;
    mutable std::string m_entity;
    Method::type m_method;
    // 0 returns a redirect response itself; a negative value makes a redirect fail the transfer.
    std::int32_t m_maxRedirects;
    // 0 none, 1 basic, 2 digest.
    std::int32_t m_authType;
    std::string m_username;
    std::string m_password;
    std::string m_caPath;
    std::string m_cipherList;
    // A curl share handle (CURLSH).
    boost::shared_ptr<void> m_share;
    boost::optional<std::uint32_t> m_maxResponseSize;
    bool m_collectHeaders : 1;
    // Kept for callers; credentials never follow a redirect to another host whatever it says.
    bool m_unrestrictedAuth : 1;
    bool m_verifyPeer : 1;
    bool m_showUrl : 1;
    bool m_logHeaders : 1;
    bool m_logEntity : 1;
    bool m_logResponse : 1;
};

}  // namespace orv::http

#endif
