// Status, header fields and body of one HTTP transfer, filled while it runs.
#ifndef ORV_HTTP_RESPONSE_H
#define ORV_HTTP_RESPONSE_H

#include <boost/optional.hpp>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

namespace orv::http {

class Response {
public:
    struct CaseLess {
        bool operator()(std::string const& a, std::string const& b) const;
    };
    using Headers = std::map<std::string, std::string, CaseLess>;

    explicit Response(bool collectHeaders);
    Response(Response const&) = delete;
    Response& operator=(Response const&) = delete;

    // "" while the transfer runs, else libcurl's text for its result.
    std::string errorText() const;

    // libcurl's header and body pieces; the result is the number of bytes taken.
    std::size_t onHeader(char const* line, std::size_t length);
    std::size_t onData(void* handle, char const* bytes, std::size_t length);
    // Trims the value; an empty value removes the field.
    void setHeader(std::string const& name, std::string const& value);
    // Ends the response with libcurl's result code and the status.
    void complete(int result, std::int32_t status);

    std::string const& body() const { return m_body; }
    // libcurl's CURLcode once the transfer has ended.
    boost::optional<int> const& result() const { return m_result; }
    bool collectHeaders() const { return m_collectHeaders; }
    bool sized() const { return m_sized; }
    // 0 while in progress and after a failed transfer; 599 when no valid status could be read.
    std::int32_t status() const { return m_status; }
    Headers const& headers() const { return m_headers; }

    // One "name: value\r\n" line per field.
    void printHeaders(std::ostream& out) const;

private:
    std::string m_body;
    boost::optional<int> m_result;
    bool m_collectHeaders;
    bool m_sized;
    std::int32_t m_status;
    Headers m_headers;
};

std::ostream& operator<<(std::ostream& out, Response const& response);

}  // namespace orv::http

#endif
