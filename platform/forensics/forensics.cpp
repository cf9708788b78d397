#include "platform/forensics/forensics.h"

#include "platform/forensics/ForensicsRecorder.h"

namespace zel::forensics {

Recorder& Recorder::instance() {
    static Recorder recorder;
    return recorder;
}

void Recorder::reset() { instance() = Recorder(); }

}  // namespace zel::forensics

extern "C" int forensics_logworthy(int kind, int code, const void* identifier, const uint16_t* detail,
                                   const uint16_t* flags, int reserved1, int reserved2, int reserved3) {
    zel::forensics::Call call{kind, code, {}, 0, {0, 0}, {reserved1, reserved2, reserved3}};
    if (identifier) {
        auto const* bytes = static_cast<std::uint8_t const*>(identifier);
        call.identifier.assign(bytes, bytes + 16);
    }
    if (detail) call.detail = *detail;
    if (flags) {
        call.flags[0] = flags[0];
        call.flags[1] = flags[1];
    }
    auto& recorder = zel::forensics::Recorder::instance();
    recorder.calls.push_back(call);
    return recorder.status;
}
