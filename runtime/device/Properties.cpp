#include "runtime/device/Properties.h"

#include "runtime/device/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Path.h"
#include "runtime/pps/exceptions.h"

#include <unistd.h>
#include <boost/regex.hpp>
#include <cerrno>
#include <cstdlib>

#define PROPERTIES_LOG(severity)                   \
    ORV_LOG(severity) << "orv::device::Properties" \
                      << ": "

namespace orv::device {

namespace {

bool toUint32(std::string const& text, std::uint32_t& out) {
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value > 0xFFFFFFFFull) return false;
    out = std::uint32_t(value);
    return true;
}

}  // namespace

Properties::Properties() {
    std::unique_ptr<pps::Object> object;
    try {
        pps::Path objectPath(path);
        pps::File file(objectPath, pps::File::Mode::Read, os::Permissions(0640, getuid(), getgid()),
                       pps::ConnectionOptions{});
        object = file.read();
    } catch (pps::pps_error const& e) {
        throw read_error(std::string("Unable to read device properties: ") + e.what());
    }
    if (!object) throw read_error(std::string("Unable to read device properties; failed to parse contents of ") + path);

    if (pps::Attribute const* resolution = object->get("screen_res")) {
        boost::smatch match;
        std::uint32_t width, height;
        if (boost::regex_match(resolution->m_value, match, boost::regex("([0-9]+)x([0-9]+)")) &&
            toUint32(match[1], width) && toUint32(match[2], height)) {
            m_screenWidth = width;
            m_screenHeight = height;
        } else {
            PROPERTIES_LOG(3) << "Invalid format for 'screen_res' " << resolution->m_value << " in " << path;
        }
    } else {
        PROPERTIES_LOG(3) << "Missing attribute 'screen_res' in " << path;
    }
    if (pps::Attribute const* model = object->get("modelname"))
        m_modelName = model->m_value;
    else
        PROPERTIES_LOG(3) << "Missing attribute 'modelname' in " << path;
}

}  // namespace orv::device
