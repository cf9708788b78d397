#include "pavcore/device/StartNotice.h"

#include "pavcore/device/detail/publishedOptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Publication.h"

#include <cstdint>
#include <ostream>

namespace pav::device {

char const* const StartNotice::st_path = "/pps/services/pavcore/start";

// Readable by the UI, which runs as another user.
StartNotice::StartNotice(orv::io::AsyncLoop& loop, orv::pps::Path const& path)
    : m_name(path.name()),
      m_publication(std::make_unique<orv::pps::Publication>(
          loop, path, orv::os::Permissions(0644, UINT32_MAX, UINT32_MAX), detail::publishedOptions())) {}

StartNotice::~StartNotice() = default;

void StartNotice::waitsFor(std::string const& what) {
    auto object = std::make_unique<orv::pps::Object>(m_name, "", orv::pps::Object::State::Updated);
    object->add(std::make_unique<orv::pps::Attribute>("waitsFor", what));
    if (!m_publication->publish(std::move(object)))
        ORV_LOG(2) << "pav::device::StartNotice: Unable to publish the start's state now";
}

}  // namespace pav::device
