#include "wmgroups/device/readDeviceProfile.h"

#include "runtime/device/Properties.h"
#include "runtime/device/readers.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/Pin.h"
#include "runtime/pps/Path.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <exception>

namespace tuq::device {

core::Profile readDeviceProfile() {
    core::Profile profile;
    orv::pin::Pin const pin = orv::device::readDeviceInfoPin(orv::pps::Path("/pps/system/nvram/deviceinfo"));
    profile.m_pin = pin.text();
    profile.m_pinUpper = boost::to_upper_copy(pin.text());
    try {
        orv::device::Properties const properties;
        profile.m_screenWidth = properties.m_screenWidth;
        profile.m_screenHeight = properties.m_screenHeight;
    } catch (std::exception const& e) {
        ORV_LOG(3) << "TUQ::device::readDeviceProfile: no screen size: " << e.what();
    }
    return profile;
}

}  // namespace tuq::device
