#include "runtime/device/authman.h"

#include "platform/kernel/msg.h"

#include <cerrno>
#include <cstdint>

namespace orv::device {

namespace {

// The header's fields, little-endian.
struct Field {
    unsigned offset;
    unsigned width;
};
constexpr Field messageType{0, 2}, combinedLength{2, 2}, managerId{4, 2}, subtype{6, 2}, requestLengthField{8, 4},
    replyLengthField{12, 4};
constexpr unsigned headerSize = 16;

void put(unsigned char* header, Field field, std::uint32_t value) {
    for (unsigned i = 0; i < field.width; ++i) header[field.offset + i] = (value >> (8 * i)) & 0xFF;
}

std::uint32_t get(unsigned char const* header, Field field) {
    std::uint32_t value = 0;
    for (unsigned i = 0; i < field.width; ++i) value |= std::uint32_t(header[field.offset + i]) << (8 * i);
    return value;
}

}  // namespace

int authman_send(int connectionId, void const* request, unsigned requestLength, char* reply, int* replyLength) {
    if (reply && !replyLength) {
        errno = EINVAL;
        return -1;
    }
    int const capacity = replyLength ? *replyLength : 0;
    unsigned char header[headerSize] = {};
    put(header, messageType, 0x0113);
    put(header, combinedLength, headerSize);
    put(header, managerId, 0xF001);
    put(header, subtype, 0);
    put(header, requestLengthField, requestLength);
    put(header, replyLengthField, std::uint32_t(capacity));

    iov_t send[2], receive[2];
    SETIOV(&send[0], header, headerSize);
    SETIOV(&send[1], request, requestLength);
    SETIOV(&receive[0], header, headerSize);
    SETIOV(&receive[1], reply, reply && capacity > 0 ? capacity : 0);
    int result = MsgSendv_r(connectionId, send, 2, receive, 2);
    if (result < 0) {
        errno = -result;
        return -1;
    }
    if (reply) {
        int const length = int(get(header, replyLengthField));
        // Terminated within the buffer; a buffer without room gets nothing.
        if (capacity > 0) reply[length < 0 ? 0 : length < capacity ? length : capacity - 1] = '\0';
        *replyLength = length;
    }
    return result;
}

}  // namespace orv::device
