// Forensics library stand-in: the bug-report call, recorded in memory for tests (see
// ForensicsRecorder.h); nothing leaves the process.
#ifndef ZEL_PLATFORM_FORENSICS_H
#define ZEL_PLATFORM_FORENSICS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Asks for a bug report; 0 when the request was taken.
int forensics_logworthy(int kind, int code, const void* identifier, const uint16_t* detail, const uint16_t* flags,
                        int reserved1, int reserved2, int reserved3);

#ifdef __cplusplus
}
#endif

#endif
