// Between a process's transport sockets and zeld. Each socket is three channels: the control
// connection to wmio.sock (request, then a 4-byte errno answer, 0 for success; a datagram's answer
// gets none, the process checks it beforehand), and two socket
// pairs whose far ends travel to zeld with the open request: data (zeld writes received datagrams
// as [4-byte address length][address block][payload]) and reports (zeld writes
// [id][status][error] as 4-byte host-order numbers, then the report text).
#ifndef ZEL_PLATFORM_WMIO_DETAIL_CONTROL_H
#define ZEL_PLATFORM_WMIO_DETAIL_CONTROL_H

#include <cstdint>
#include <cstring>
#include <string>

namespace zel::wmio::detail {

// First byte of a request; the rest is its body.
enum Op : char {
    opOpen = 'O',           // no body; the data and report ends ride along (SCM_RIGHTS)
    opBind = 'B',           // address block
    opSend = 'S',           // [4-byte address length][address block][payload]
    opKeyId = 'K',          // key id text, empty to clear
    opCreateGroup = 'G',    // address block
    opDeleteGroup = 'D',    // address block
    opAddToGroup = 'A',     // [4-byte group length][4-byte member length][group][member]
    opAccept = 'C',         // [4-byte id][4-byte status], not answered
    opReceiveBuffer = 'R',  // [4-byte size]: bytes of received datagrams the socket holds unanswered
};

inline void appendUint32(std::string& out, std::uint32_t value) {
    out.append(reinterpret_cast<char const*>(&value), 4);
}

inline bool readUint32(std::string const& in, std::size_t position, std::uint32_t& value) {
    if (in.size() < position + 4) return false;
    std::memcpy(&value, in.data() + position, 4);
    return true;
}

}  // namespace zel::wmio::detail

#endif
