// Pieces of the printed form shared by every class and enumeration.
#ifndef ORV_ORV_IM_DETAIL_PRINTING_H
#define ORV_ORV_IM_DETAIL_PRINTING_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::orv_im::detail {

// Two blanks a level.
std::ostream& indent(std::ostream& out, int level);
// "len=" + the byte count + ", " + the bytes in lower-case hexadecimal; the count alone while a
// BytesAsLengths holds the stream.
std::ostream& printBytes(std::ostream& out, std::string const& bytes);

struct EnumName {
    std::int64_t value;
    char const* name;
};

// The value's name, or "*unknown* [code=N]".
std::ostream& printEnum(std::ostream& out, std::int64_t value, EnumName const* names, std::size_t count);
// The names of the set bits joined by "|", then any unnamed bits as "0x" + hexadecimal; 0 by
// its name when it has one.
std::ostream& printFlags(std::ostream& out, std::uint32_t value, EnumName const* names, std::size_t count);

}  // namespace orv::orv_im::detail

// An enumeration scope whose values are listed once: VALUES(X) is X(Name, value) for each.
//   #define ORV_IM_RECEIPT_TYPE(X) X(Delivered, 0) X(Read, 1)
//   ORV_IM_ENUM(ReceiptType, ORV_IM_RECEIPT_TYPE)              in the header
//   ORV_IM_DEFINE_ENUM(ReceiptType, ORV_IM_RECEIPT_TYPE)       in the .cpp
// The type is held in 32 bits whatever its width on the wire, so any received value is valid.
#define ORV_IM_DETAIL_ENUMERATOR(name, value) name = value,
#define ORV_IM_DETAIL_ENUM_NAME(name, value) {value, #name},

#define ORV_IM_ENUM(Scope, VALUES)                                     \
    struct Scope {                                                     \
        enum type : std::int32_t { VALUES(ORV_IM_DETAIL_ENUMERATOR) }; \
    };                                                                 \
    std::ostream& operator<<(std::ostream& out, Scope::type value);

#define ORV_IM_DETAIL_DEFINE_ENUM(Scope, VALUES, printer, Value)                                                      \
    std::ostream& operator<<(std::ostream& out, Scope::type value) {                                                  \
        static ::orv::orv_im::detail::EnumName const names[] = {VALUES(ORV_IM_DETAIL_ENUM_NAME)};                     \
        return ::orv::orv_im::detail::printer(out, static_cast<Value>(value), names, sizeof names / sizeof names[0]); \
    }

#define ORV_IM_DEFINE_ENUM(Scope, VALUES) ORV_IM_DETAIL_DEFINE_ENUM(Scope, VALUES, printEnum, std::int64_t)
// A bit set: printed as the names of its set bits.
#define ORV_IM_DEFINE_FLAGS(Scope, VALUES) ORV_IM_DETAIL_DEFINE_ENUM(Scope, VALUES, printFlags, std::uint32_t)

#endif
