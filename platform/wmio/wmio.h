// The reliable-datagram transport of zeld ("wmio"), as a process sees it: socket calls of the
// transport family, the address block, socket groups, datagram answers, the delivery-report wait
// and the keystore. Every call keeps the argument order of the platform's call of the same name;
// nothing here reaches the setsockopt or ioctl of Linux.
#ifndef ZEL_PLATFORM_WMIO_WMIO_H
#define ZEL_PLATFORM_WMIO_WMIO_H

#include <sys/types.h>
#include <cstddef>
#include <cstdint>

namespace zel::wmio {

constexpr char const* socketName = "wmio.sock";

// socket(family, type, protocol) of a transport socket.
constexpr int familyQmt = 187;
constexpr int typeRdm = 4;
constexpr int protocolQmt = 1;

// Socket-level options (the platform's SOL_SOCKET is 0xFFFF).
constexpr int levelSocket = 0xFFFF;
constexpr int optionSendBuffer = 0x1001;
constexpr int optionReceiveBuffer = 0x1002;
constexpr int optionReusePort = 0x200;

// Transport-level options.
constexpr int levelQmt = 1;
constexpr int optionCreateGroup = 1;
constexpr int optionDeleteGroup = 2;
constexpr int optionAddToGroup = 3;
constexpr int optionKeyId = 7;
constexpr int optionAccept = 8;

// accept_rdm statuses.
constexpr int acceptDelivered = 1;
constexpr int acceptNotDelivered = 2;

// ioctl requests: wait for a delivery report; read the next 128 bytes of its text.
constexpr unsigned long ioctlDestsWait = 0x40244202;
constexpr unsigned long ioctlDestsText = 0x40804203;
constexpr std::size_t textChunk = 128;

// Delivery statuses of a report; any other value is an error.
constexpr std::uint32_t statusDelivered = 5;
constexpr std::uint32_t statusAcked = 6;
constexpr std::uint32_t statusError = 7;

// Error numbers of the transport beyond the ordinary ones (EAGAIN, EINVAL, ENXIO...).
constexpr int errorNotConnected = 250;    // no network: try later
constexpr int errorNoGroup = 240;         // the destination group does not exist
constexpr int errorNotOutstanding = 257;  // accept_rdm of a datagram that is not waiting for its answer
constexpr int errorNoService = 6;         // ENXIO: the socket is not bound to a content type
constexpr int errorQueueFull = 11;        // EAGAIN: the phone's queue toward the network is full: try later

// Largest datagram payload, in bytes; a longer one is refused with EMSGSIZE.
constexpr std::size_t maxDatagramSize = 65536;

// Address item types.
constexpr std::uint8_t itemEnd = 0;
constexpr std::uint8_t itemCid = 1;
constexpr std::uint8_t itemAddr = 2;
constexpr std::uint8_t itemQual = 3;
constexpr std::size_t maxAddressLength = 255;
constexpr std::size_t addressHeaderLength = 8;

// The transport calls. The descriptor is pollable: readable when a datagram waits, hung up when
// zeld dropped the socket (its network peer went away, or zeld stopped).
int socket(int family, int type, int protocol);
int bind(int fd, void const* address, std::uint32_t length);
int setsockopt(int fd, int level, int option, void const* value, std::uint32_t length);
int getsockopt(int fd, int level, int option, void* value, std::uint32_t* length);
int ioctl(int fd, unsigned long request, void* argument);
ssize_t sendto(int fd, void const* data, std::size_t size, int flags, void const* address, std::uint32_t length);
// The source address block is copied into address (at most *length bytes; *length is set to its size).
ssize_t recvfrom(int fd, void* data, std::size_t size, int flags, void* address, std::uint32_t* length);
// Wakes a thread blocked in the report wait on this socket, then releases the socket.
int close(int fd);

}  // namespace zel::wmio

// Status record filled by sockrdm_dests_wait. The first 36 bytes are the platform's record; the text
// pointer has a field of its own, since a pointer does not fit the record's 4-byte slot here.
struct sockrdm_dests {
    std::uint32_t id;
    std::uint32_t status;
    std::int32_t error;
    std::uint8_t reserved[20];
    std::uint32_t textLength;  // including the terminating zero; 0 when there is no text
    char* text;                // after sockrdm_dests_wait: the text, or null
};
constexpr std::size_t sockrdm_dests_size = 36;

// Address blocks (see wmio.cpp for the layout).
unsigned char* make_sockaddr_qmt_x(std::uint32_t* length, char const* cid, std::size_t cidLength, char const* addr,
                                   std::size_t addrLength, char const* qual, std::size_t qualLength);
void free_sockaddr_qmt(unsigned char* address);
char const* sockaddr_qmt_cid(unsigned char const* address, std::uint32_t length);
char const* sockaddr_qmt_addr(unsigned char const* address, std::uint32_t length);
char const* sockaddr_qmt_qual(unsigned char const* address, std::uint32_t length);

int create_sockgroup(int fd, unsigned char const* group, std::uint32_t length);
int delete_sockgroup(int fd, unsigned char const* group, std::uint32_t length);
int add_to_sockgroup(int fd, unsigned char const* group, std::uint32_t groupLength, unsigned char const* member,
                     std::uint32_t memberLength);
int accept_rdm(int fd, std::uint32_t id, int status);
int sockrdm_dests_wait(int fd, sockrdm_dests* record);
void sockrdm_dests_free(sockrdm_dests* record);

#endif
