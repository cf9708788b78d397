#include "pavcore/core/core/detail/fileSize.h"

#include "runtime/os/OpenFile.h"
#include "runtime/os/ScopedTimer.h"

#include <sys/stat.h>
#include <cerrno>

namespace pav::core::detail {

bool fileSize(orv::os::OpenFile const& file, std::uint32_t& size) {
    struct stat st;
    int result;
    {
        orv::os::ScopedTimer timer("::fstat");
        result = ::fstat(file.fd(), &st);
    }
    if (result != 0) return false;
    if (st.st_size < 0 || st.st_size >= (off_t(1) << 32)) {
        errno = EFBIG;
        return false;
    }
    size = std::uint32_t(st.st_size);
    return true;
}

}  // namespace pav::core::detail
