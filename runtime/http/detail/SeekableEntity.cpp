#include "runtime/http/detail/SeekableEntity.h"

#include "runtime/log/SlogHelper.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>

namespace orv::http::detail {

SeekableEntity::SeekableEntity() : m_position(0) {}

std::size_t SeekableEntity::read(char* buffer, std::size_t size, std::size_t count, void* data) {
    SeekableEntity& self = *static_cast<SeekableEntity*>(data);
    std::size_t left = self.m_entity.size() - self.m_position;
    std::size_t copied = size * count < left ? size * count : left;
    if (copied) std::memcpy(buffer, self.m_entity.data() + self.m_position, copied);
    self.m_position += static_cast<std::uint32_t>(copied);
    ORV_LOG(7) << self << ": Read: size=" << copied << "; pos=" << self.m_position << " of " << self.m_entity.size();
    return copied;
}

int SeekableEntity::seek(void* data, std::int64_t offset, int origin) {
    SeekableEntity& self = *static_cast<SeekableEntity*>(data);
    ORV_LOG(7) << self << ": Seek: offset=" << offset << " origin=" << origin;
    std::int64_t size = static_cast<std::int64_t>(self.m_entity.size());
    std::int64_t position = self.m_position;
    switch (origin) {
    case SEEK_SET:
        if (offset < 0 || offset > size) return 1;
        self.m_position = static_cast<std::uint32_t>(offset);
        return 0;
    case SEEK_CUR:
        if (offset >= 0 ? offset > size - position
                        : offset == std::numeric_limits<std::int64_t>::min() || -offset > position)
            return 1;
        self.m_position = static_cast<std::uint32_t>(position + offset);
        return 0;
    case SEEK_END:
        if (offset < 0 || offset > size) return 1;
        self.m_position = static_cast<std::uint32_t>(size - offset);
        return 0;
    default: return 1;
    }
}

std::ostream& operator<<(std::ostream& out, SeekableEntity const& entity) {
    return out << "orv::http::detail::SeekableEntity[" << static_cast<void const*>(&entity) << "]";
}

}  // namespace orv::http::detail
