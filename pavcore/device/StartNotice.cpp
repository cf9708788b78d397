#include "pavcore/device/StartNotice.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/exceptions.h"

#include <cstdint>
#include <memory>
#include <ostream>

namespace pav::device {

char const* const StartNotice::st_path = "/pps/services/pavcore/start";

StartNotice::StartNotice(orv::pps::Path path) : m_path(std::move(path)) {}

void StartNotice::waitsFor(std::string const& what) {
    orv::pps::Object object(m_path.name(), "", orv::pps::Object::State::Updated);
    object.add(std::make_unique<orv::pps::Attribute>("waitsFor", what));
    try {
        orv::pps::ConnectionOptions options;
        options.deltaBufferSize = 0;
        options.ignorePermissionErrors = true;
        // Readable by the UI, which runs as another user.
        orv::pps::File file(m_path, orv::pps::File::Mode::ReadWrite, orv::os::Permissions(0644, UINT32_MAX, UINT32_MAX),
                            options);
        if (!file.write(object)) ORV_LOG(2) << "pav::device::StartNotice: Unable to publish the start's state";
    } catch (orv::pps::open_error const& e) {
        ORV_LOG(2) << "pav::device::StartNotice: Unable to publish the start's state: " << e.what();
    }
}

}  // namespace pav::device
