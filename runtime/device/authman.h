// The kernel message exchange with the platform's authorization manager.
#ifndef ORV_DEVICE_AUTHMAN_H
#define ORV_DEVICE_AUTHMAN_H

namespace orv::device {

// Sends the request behind a 16-byte header and receives the reply into the buffer (capacity in
// *replyLength, the reply's length out, NUL-terminated within the capacity). Returns the kernel's
// status, or -1 with errno.
int authman_send(int connectionId, void const* request, unsigned requestLength, char* reply, int* replyLength);

}  // namespace orv::device

#endif
