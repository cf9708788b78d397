#include "pavcore/channels/detail/isPicture.h"

#include "platform/img/img.h"
#include "runtime/os/ScopedFd.h"
#include "runtime/os/writeAll.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pav::channels::detail {

namespace {

// Stops the decoding once the header is known.
int stopAfterHeader(std::uintptr_t data, img_t* img, img_format_t const*, unsigned) {
    *reinterpret_cast<img_t*>(data) = *img;
    return 1;
}

}  // namespace

bool isPicture(std::string const& bytes) {
    // The library reads descriptors: the bytes go to an anonymous memory file.
    orv::os::ScopedFd fd(::memfd_create("picture", MFD_CLOEXEC));
    if (fd.get() < 0 || !orv::os::writeAll(fd.get(), bytes) || ::lseek(fd.get(), 0, SEEK_SET) != 0) return false;
    img_lib_t lib = nullptr;
    if (img_lib_attach(&lib) != IMG_ERR_OK) return false;
    io_stream_t* io = io_open(IO_FD, IO_READ, fd.get());
    img_t header;
    std::memset(&header, 0, sizeof header);
    img_t scratch;
    std::memset(&scratch, 0, sizeof scratch);
    int result = IMG_ERR_IO;
    if (io) {
        img_decode_callouts_t callouts{&stopAfterHeader, reinterpret_cast<std::uintptr_t>(&header)};
        result = img_load(lib, io, &callouts, &scratch);
        img_free(&scratch);
        io_close(io);
    }
    img_lib_detach(lib);
    return (result == IMG_ERR_OK || result == IMG_ERR_INTR) && (header.flags & IMG_W) && (header.flags & IMG_H) &&
           header.w > 0 && header.h > 0;
}

}  // namespace pav::channels::detail
