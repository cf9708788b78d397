#include "runtime/string/Print.h"

namespace orv::string {

std::ostream& printHex(std::ostream& out, std::uint64_t value) {
    std::ios_base::fmtflags flags = out.flags();
    out << "0x" << std::hex << std::nouppercase << value;
    out.flags(flags);
    return out;
}

std::ostream& printEnumCode(std::ostream& out, std::int64_t code) {
    std::ios_base::fmtflags flags = out.flags();
    out << "*unknown* [code=" << std::dec << code << "]";
    out.flags(flags);
    return out;
}

}  // namespace orv::string
