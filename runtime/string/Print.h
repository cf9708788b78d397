// Printing helpers behind the log texts of every facility.
#ifndef ORV_STRING_PRINT_H
#define ORV_STRING_PRINT_H

#include <cstdint>
#include <ostream>

namespace orv::string {

// "0x" and the value in lower-case hexadecimal; the stream's base is restored.
std::ostream& printHex(std::ostream& out, std::uint64_t value);
// "*unknown* [code=N]" for an enumeration value without a name.
std::ostream& printEnumCode(std::ostream& out, std::int64_t code);

}  // namespace orv::string

#endif
