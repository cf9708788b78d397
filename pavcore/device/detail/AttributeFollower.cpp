#include "pavcore/device/detail/AttributeFollower.h"

#include "runtime/pps/Object.h"

#include <unistd.h>

namespace pav::device::detail {

AttributeFollower::AttributeFollower(orv::io::AsyncLoop& loop, Updater const& updater, orv::pps::Path const& path,
                                     std::string const& attribute)
    : orv::pps::Connection(loop, path, orv::pps::File::Mode::ReadDelta, orv::os::Permissions(0640, getuid(), getgid()),
                           orv::pps::ConnectionOptions()),
      m_updater(updater),
      m_attribute(attribute) {}

AttributeFollower::~AttributeFollower() = default;

void AttributeFollower::onObject(orv::pps::Object const& object) {
    // A delta holds only what changed; removals and purges carry no value to take.
    if (object.m_state != orv::pps::Object::State::Updated) return;
    orv::pps::Attribute const* value = object.get(m_attribute);
    // A removed attribute carries no value: an empty one would wipe what the profile holds.
    if (!value || (value->m_flags & orv::pps::Attribute::Flags::Delete)) return;
    if (m_updater) m_updater(value->m_value);
}

}  // namespace pav::device::detail
