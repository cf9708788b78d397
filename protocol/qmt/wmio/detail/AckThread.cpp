#include "protocol/qmt/wmio/detail/AckThread.h"

#include "platform/wmio/wmio.h"
#include "runtime/os/writeAll.h"

#include <pthread.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace orv::qmt::wmio::detail {

std::size_t ackThreadStackSize() {
    // 256 KiB: the wait is shallow, but the thread-local storage of sanitized builds comes out of it too.
    return std::max<std::size_t>(PTHREAD_STACK_MIN, 256 * 1024);
}

void* ackThreadMain(void* raw) {
    std::unique_ptr<AckThreadArgument> argument(static_cast<AckThreadArgument*>(raw));
    ::pthread_setname_np(::pthread_self(), argument->threadName.substr(0, 15).c_str());
    for (;;) {
        sockrdm_dests record{};
        if (sockrdm_dests_wait(argument->fd, &record) != 0) break;
        std::uint32_t textLength = argument->reportText && record.text ? std::uint32_t(std::strlen(record.text)) : 0;
        unsigned char buffer[40] = {};
        std::memcpy(buffer, &record, sockrdm_dests_size);
        std::memset(buffer + 32, 0, 4);  // the text pointer means nothing to the reader
        std::memcpy(buffer + 36, &textLength, 4);
        bool ok = orv::os::writeAll(argument->pipeWriteFd, buffer, sizeof buffer) &&
                  (textLength == 0 || orv::os::writeAll(argument->pipeWriteFd, record.text, textLength));
        sockrdm_dests_free(&record);
        if (!ok) break;
    }
    ::close(argument->pipeWriteFd);
    return nullptr;
}

}  // namespace orv::qmt::wmio::detail
