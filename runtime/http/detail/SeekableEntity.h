// A request body that libcurl reads in pieces and may rewind (redirects, authentication retries).
#ifndef ORV_HTTP_DETAIL_SEEKABLEENTITY_H
#define ORV_HTTP_DETAIL_SEEKABLEENTITY_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::http::detail {

class SeekableEntity {
public:
    SeekableEntity();

    // libcurl's read callback: copies up to size x count bytes; 0 at the end.
    static std::size_t read(char* buffer, std::size_t size, std::size_t count, void* entity);
    // libcurl's seek callback: 0 (CURL_SEEKFUNC_OK) or 1 (CURL_SEEKFUNC_FAIL).
    static int seek(void* entity, std::int64_t offset, int origin);

    std::string& entity() { return m_entity; }
    std::string const& entity() const { return m_entity; }
    std::uint32_t position() const { return m_position; }

private:
    std::string m_entity;
    std::uint32_t m_position;
};

std::ostream& operator<<(std::ostream& out, SeekableEntity const& entity);

}  // namespace orv::http::detail

#endif
