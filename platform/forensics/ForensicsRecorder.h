// Test side of the forensics stand-in: the calls made and the status the next call gives.
#ifndef ZEL_PLATFORM_FORENSICSRECORDER_H
#define ZEL_PLATFORM_FORENSICSRECORDER_H

#include <cstdint>
#include <vector>

namespace zel::forensics {

struct Call {
    int kind;
    int code;
    std::vector<std::uint8_t> identifier;  // the 16 bytes
    std::uint16_t detail;
    std::uint16_t flags[2];
    int reserved[3];
};

struct Recorder {
    std::vector<Call> calls;
    int status = 0;

    static Recorder& instance();
    static void reset();
};

}  // namespace zel::forensics

#endif
