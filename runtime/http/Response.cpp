#include "runtime/http/Response.h"

#include "runtime/http/detail/headerLines.h"
#include "runtime/log/SlogHelper.h"

#include <curl/curl.h>
#include <strings.h>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace orv::http {

namespace {

// Largest body the response holds; one below what a 32-bit size can count.
constexpr std::uint64_t st_maxBody = 4294967294u;

}  // namespace

bool Response::CaseLess::operator()(std::string const& a, std::string const& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

Response::Response(bool collectHeaders) : m_collectHeaders(collectHeaders), m_sized(false), m_status(0) {}

std::string Response::errorText() const {
    if (!m_result) return "";
    return curl_easy_strerror(static_cast<CURLcode>(*m_result));
}

std::size_t Response::onHeader(char const* line, std::size_t length) {
    ORV_LOG(7) << *this << ": Received: " << detail::LoggedHeaderLine{line, length}
               << (length && line[length - 1] == '\n' ? "" : "\n");
    if (length > 4 && std::string::traits_type::compare(line, "HTTP/", 5) == 0) {
        ORV_LOG(7) << *this << ": New response starts; clearing headers and entity data";
        m_headers.clear();
        m_body.clear();
        m_sized = false;
        return length;
    }
    if (!m_collectHeaders || length == 0 || detail::isHeaderBlank(line[0])) return length;
    std::string text(line, length);
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) return length;
    std::string value = detail::trimHeaderValue(text.substr(colon + 1));
    if (value.empty()) return length;
    std::string name = text.substr(0, colon);
    auto found = m_headers.find(name);
    if (found == m_headers.end()) {
        m_headers.emplace(name, value);
    } else {
        found->second += ",";
        found->second += value;
    }
    return length;
}

std::size_t Response::onData(void* handle, char const* bytes, std::size_t length) {
    if (!m_sized) {
        m_sized = true;
        curl_off_t expected = -1;
        CURLcode code = curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        if (code == CURLE_OK && expected >= 0 && std::uint64_t(expected) <= std::numeric_limits<std::uint32_t>::max()) {
            try {
                m_body.reserve(static_cast<std::size_t>(expected));
                ORV_LOG(7) << *this << ": Reserved " << expected << " bytes for entity";
            } catch (std::bad_alloc const& e) {
                ORV_LOG(3) << *this << ": Can't accept " << expected
                           << " bytes in response; insufficient memory: " << e.what();
                return length - 1;
            } catch (std::length_error const& e) {
                ORV_LOG(3) << *this << ": Can't accept " << expected
                           << " bytes in response; insufficient memory: " << e.what();
                return length - 1;
            }
        } else if (code == CURLE_OK && expected >= 0) {
            ORV_LOG(3) << *this << ": Can't accept " << expected
                       << " bytes in response; too large to represent as size_t";
            return length - 1;
        } else if (code != CURLE_OK || expected != -1) {
            ORV_LOG(3) << *this << ": Couldn't get Content-Length from cURL; error=" << curl_easy_strerror(code)
                       << " raw=" << expected;
        }
    }
    bool fits = length <= st_maxBody && m_body.size() <= st_maxBody - length;
    if (fits) {
        try {
            m_body.append(bytes, length);
        } catch (std::exception const&) {
            fits = false;
        }
    }
    if (!fits) {
        ORV_LOG(3) << *this << ": Can't accept " << length << " more bytes when response is already " << m_body.size()
                   << " bytes";
        return 0;
    }
    ORV_LOG(7) << *this << ": Received " << length << " bytes of response; total=" << m_body.size();
    return length;
}

void Response::setHeader(std::string const& name, std::string const& value) {
    std::string trimmed = detail::trimHeaderValue(value);
    if (trimmed.empty()) {
        m_headers.erase(name);
    } else {
        m_headers[name] = trimmed;
    }
}

void Response::complete(int result, std::int32_t status) {
    m_result = result;
    m_status = status;
}

void Response::printHeaders(std::ostream& out) const {
    for (auto const& entry : m_headers) out << entry.first << ": " << entry.second << "\r\n";
}

std::ostream& operator<<(std::ostream& out, Response const& response) {
    out << "orv::http::Response[" << static_cast<void const*>(&response) << " ";
    if (!response.result()) {
        out << "progressing";
    } else if (response.status() != 0) {
        out << response.status() << " size=" << response.body().size();
    } else {
        out << response.errorText();
    }
    return out << "]";
}

}  // namespace orv::http
