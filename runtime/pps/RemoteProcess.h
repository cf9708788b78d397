// One client of a server-mode object, as the PPS service announces it.
#ifndef ORV_PPS_REMOTEPROCESS_H
#define ORV_PPS_REMOTEPROCESS_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::pps {

class RemoteProcess {
public:
    // Parses "@name.clientId.nDOMAIN.pPID.uUID.gGID[.gGID...]"; throws orv::pps::read_error.
    explicit RemoteProcess(std::string const& announcement);

    std::string m_name;
    std::string m_clientId;
    std::string m_networkDomain;
    std::int32_t m_clientProcessId;
    std::int32_t m_user;
    // The group id, then the supplementary ones.
    std::vector<std::int32_t> m_groups;
};

bool operator==(RemoteProcess const& a, RemoteProcess const& b);
inline bool operator!=(RemoteProcess const& a, RemoteProcess const& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, RemoteProcess const& process);

}  // namespace orv::pps

#endif
