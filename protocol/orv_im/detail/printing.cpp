#include "protocol/orv_im/detail/printing.h"

#include <ostream>

#include "protocol/orv_im/BytesAsLengths.h"

#include "runtime/string/Print.h"
#include "runtime/string/hex.h"

namespace orv::orv_im::detail {

std::ostream& indent(std::ostream& out, int level) {
    for (int i = 0; i < level; ++i) {
        out << "  ";
    }
    return out;
}

std::ostream& printBytes(std::ostream& out, std::string const& bytes) {
    out << "len=" << bytes.size();
    if (BytesAsLengths::active(out)) return out;
    return out << ", " << string::hex::Bytes{bytes.data(), bytes.size()};
}

std::ostream& printEnum(std::ostream& out, std::int64_t value, EnumName const* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i].value == value) {
            return out << names[i].name;
        }
    }
    return string::printEnumCode(out, value);
}

std::ostream& printFlags(std::ostream& out, std::uint32_t value, EnumName const* names, std::size_t count) {
    if (value == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            if (names[i].value == 0) {
                return out << names[i].name;
            }
        }
        return string::printHex(out, 0);
    }
    char const* separator = "";
    std::uint64_t rest = value;
    for (std::size_t i = 0; i < count; ++i) {
        auto bit = static_cast<std::uint32_t>(names[i].value);
        if (bit != 0 && (value & bit) == bit) {
            out << separator << names[i].name;
            separator = "|";
            rest &= ~bit;
        }
    }
    if (rest != 0) {
        out << separator;
        string::printHex(out, rest);
    }
    return out;
}

}  // namespace orv::orv_im::detail
