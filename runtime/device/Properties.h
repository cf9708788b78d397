// Screen resolution and model name from the device-properties object.
#ifndef ORV_DEVICE_PROPERTIES_H
#define ORV_DEVICE_PROPERTIES_H

#include <cstdint>
#include <string>

namespace orv::device {

class Properties {
public:
    static constexpr char const* path = "/pps/services/deviceproperties";

    // Reads the object; throws read_error when it can't be read at all. Missing or malformed
    // attributes are logged and keep their defaults.
    Properties();

    std::uint32_t m_screenWidth = 0;
    std::uint32_t m_screenHeight = 0;
    std::string m_modelName;
};

}  // namespace orv::device

#endif
