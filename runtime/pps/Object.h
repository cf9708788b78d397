// One assembled PPS frame: the object line and its attributes.
#ifndef ORV_PPS_OBJECT_H
#define ORV_PPS_OBJECT_H

#include "runtime/pps/Attribute.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::pps {

class RemoteProcess;

class Object {
public:
    struct State {
        enum type : std::uint32_t {
            Created = 0,
            Updated = 1,
            Deleted = 2,
            Truncated = 3,
            Purged = 4,
            DeltaBufferPurged = 5
        };
    };
    using Attributes = std::vector<std::unique_ptr<Attribute>>;

    Object() = default;
    Object(std::string name, std::string clientId, State::type state)
        : m_name(std::move(name)), m_clientId(std::move(clientId)), m_state(state) {}
    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;

    // The first attribute of that name, or end().
    Attributes::const_iterator find(std::string const& name) const;
    // The attribute of that name, or null.
    Attribute const* get(std::string const& name) const;
    Object& add(std::unique_ptr<Attribute> attribute);

    // The frame text; with credentials the object line carries the remote process's.
    void write(std::string& out, bool credentials) const;

    std::string m_name;
    std::string m_clientId;
    State::type m_state = State::Updated;
    boost::shared_ptr<RemoteProcess> m_remoteProcess;
    Attributes m_attributes;
};

bool operator==(Object const& a, Object const& b);
inline bool operator!=(Object const& a, Object const& b) { return !(a == b); }
// The frame text with credentials.
std::ostream& operator<<(std::ostream& out, Object const& object);
std::ostream& operator<<(std::ostream& out, Object::State::type state);

}  // namespace orv::pps

#endif
