#include "runtime/random/secureBytes.h"

#include "runtime/os/exceptions.h"

#include <sys/random.h>

#include <cerrno>

namespace orv::random {

void secureBytes(void* buffer, std::size_t length) {
    auto* p = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        ssize_t got = getrandom(p, length, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw os::system_error(errno);
        }
        p += got;
        length -= static_cast<std::size_t>(got);
    }
}

std::string secureBytes(std::size_t length) {
    std::string out(length, '\0');
    secureBytes(out.data(), length);
    return out;
}

std::uint32_t secureUInt32() {
    std::uint32_t value = 0;
    secureBytes(&value, sizeof value);
    return value;
}

}  // namespace orv::random
