// The class names of the ORV_IM payload types, for log lines.
#ifndef PAV_CORE_ORVIMTYPENAME_H
#define PAV_CORE_ORVIMTYPENAME_H

#include <cstdint>
#include <string>

namespace pav::core {

// The class name of the type code, or the code in decimal when no class has it.
std::string orvImTypeName(std::uint8_t code);

}  // namespace pav::core

#endif
