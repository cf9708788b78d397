// Kernel message passing stand-in: a connection id is a connected SOCK_SEQPACKET descriptor (to a
// named server: a connection of its own to it per message); a send
// is one packet of the gathered parts, the reply one packet of a 32-bit status and the reply data.
#ifndef ZEL_PLATFORM_KERNEL_MSG_H
#define ZEL_PLATFORM_KERNEL_MSG_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    void* iov_base;
    size_t iov_len;
} iov_t;

#define SETIOV(iov, base, len) ((iov)->iov_base = (void*)(base), (iov)->iov_len = (len))

// The server's status (>= 0), or a negative errno value.
int MsgSendv_r(int coid, const iov_t* siov, int sparts, const iov_t* riov, int rparts);

#ifdef __cplusplus
}
#endif

#endif
