// One attribute of a PPS frame.
#ifndef ORV_PPS_ATTRIBUTE_H
#define ORV_PPS_ATTRIBUTE_H

#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::pps {

class Attribute {
public:
    struct Flags {
        enum type : std::uint32_t {
            None = 0,
            Delete = 1,
            NoPersist = 2,
            Persist = 4,
            ListItem = 8,
            DeleteListItem = 16
        };
    };

    struct Name {
        static constexpr char const* msg = "msg";
        static constexpr char const* dat = "dat";
        static constexpr char const* id = "id";
        static constexpr char const* res = "res";
        static constexpr char const* err = "err";
        static constexpr char const* errstr = "errstr";
    };

    struct Encoding {
        static constexpr char const* c = "c";
        static constexpr char const* n = "n";
        static constexpr char const* b64 = "b64";
        static constexpr char const* json = "json";
    };

    Attribute(std::string name, std::string encoding, std::string value, Flags::type flags = Flags::None)
        : m_name(std::move(name)), m_encoding(std::move(encoding)), m_value(std::move(value)), m_flags(flags) {}
    // Plain text: an empty encoding.
    Attribute(std::string name, std::string value, Flags::type flags = Flags::None)
        : m_name(std::move(name)), m_value(std::move(value)), m_flags(flags) {}

    // Appends the attribute line: ["-"]["[" n|-n i|-i "]"]name:encoding:value and a newline.
    void write(std::string& out) const;
    // False (and logged) when the value holds a NUL byte or a newline.
    bool isValid() const;
    // False (and logged) when the name holds ':', a NUL byte or a newline, or the encoding holds
    // one of them; such text would change the lines of the frame it is written into.
    bool isWritable() const;

    std::string m_name;
    std::string m_encoding;
    std::string m_value;
    Flags::type m_flags;
};

bool operator==(Attribute const& a, Attribute const& b);
inline bool operator!=(Attribute const& a, Attribute const& b) { return !(a == b); }
inline Attribute::Flags::type operator|(Attribute::Flags::type a, Attribute::Flags::type b) {
    return Attribute::Flags::type(std::uint32_t(a) | std::uint32_t(b));
}

// "Delete|NoPersist", "None", unnamed bits as "0x.." after the names.
std::ostream& operator<<(std::ostream& out, Attribute::Flags::type flags);
// The attribute line without its newline.
std::ostream& operator<<(std::ostream& out, Attribute const& attribute);

}  // namespace orv::pps

#endif
