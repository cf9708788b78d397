// The size of an open file as the transfers count it.
#ifndef PAV_CORE_DETAIL_FILESIZE_H
#define PAV_CORE_DETAIL_FILESIZE_H

#include <cstdint>

namespace orv::os {
struct OpenFile;
}

namespace pav::core::detail {

// fstat; false with errno, EFBIG for sizes of 4 GiB or more.
bool fileSize(orv::os::OpenFile const& file, std::uint32_t& size);

}  // namespace pav::core::detail

#endif
