// The socket-layer calls over the transport's options and ioctls.
#include "platform/wmio/wmio.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

int groupOption(int fd, int option, unsigned char const* group, std::uint32_t length) {
    auto* buffer = static_cast<unsigned char*>(std::malloc(std::size_t(length) + 8));
    if (!buffer) {
        errno = ENOMEM;
        return -1;
    }
    std::uint32_t const zero = 0;
    std::memcpy(buffer, &length, 4);
    std::memcpy(buffer + 4, &zero, 4);
    std::memcpy(buffer + 8, group, length);
    int result = zel::wmio::setsockopt(fd, zel::wmio::levelQmt, option, buffer, length + 8);
    int saved = errno;
    std::free(buffer);
    errno = saved;
    return result;
}

}  // namespace

int create_sockgroup(int fd, unsigned char const* group, std::uint32_t length) {
    return groupOption(fd, zel::wmio::optionCreateGroup, group, length);
}

int delete_sockgroup(int fd, unsigned char const* group, std::uint32_t length) {
    return groupOption(fd, zel::wmio::optionDeleteGroup, group, length);
}

int add_to_sockgroup(int fd, unsigned char const* group, std::uint32_t groupLength, unsigned char const* member,
                     std::uint32_t memberLength) {
    std::size_t total = 8 + std::size_t(groupLength) + memberLength;
    auto* buffer = static_cast<unsigned char*>(std::malloc(total));
    if (!buffer) {
        errno = ENOMEM;
        return -1;
    }
    std::memcpy(buffer, &groupLength, 4);
    std::memcpy(buffer + 4, &memberLength, 4);
    std::memcpy(buffer + 8, group, groupLength);
    std::memcpy(buffer + 8 + groupLength, member, memberLength);
    int result =
        zel::wmio::setsockopt(fd, zel::wmio::levelQmt, zel::wmio::optionAddToGroup, buffer, std::uint32_t(total));
    int saved = errno;
    std::free(buffer);
    errno = saved;
    return result;
}

int accept_rdm(int fd, std::uint32_t id, int status) {
    unsigned char buffer[8];
    std::uint32_t const value = std::uint32_t(status);
    std::memcpy(buffer, &id, 4);
    std::memcpy(buffer + 4, &value, 4);
    return zel::wmio::setsockopt(fd, zel::wmio::levelQmt, zel::wmio::optionAccept, buffer, sizeof buffer);
}

int sockrdm_dests_wait(int fd, sockrdm_dests* record) {
    record->text = nullptr;
    int result = zel::wmio::ioctl(fd, zel::wmio::ioctlDestsWait, record);
    if (result != 0) return result;
    std::uint32_t const length = record->textLength;
    if (length == 0) return 0;
    std::size_t const size =
        (length + zel::wmio::textChunk - 1) / zel::wmio::textChunk * zel::wmio::textChunk + zel::wmio::textChunk;
    auto* text = static_cast<char*>(std::malloc(size));
    if (!text) return ENOMEM;
    for (std::size_t offset = 0; offset < length; offset += zel::wmio::textChunk) {
        result = zel::wmio::ioctl(fd, zel::wmio::ioctlDestsText, text + offset);
        if (result != 0) {
            std::free(text);
            return result;
        }
    }
    text[length - 1] = 0;
    record->text = text;
    return 0;
}

void sockrdm_dests_free(sockrdm_dests* record) {
    std::free(record->text);
    record->text = nullptr;
}
