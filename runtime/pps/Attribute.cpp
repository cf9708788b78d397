#include "runtime/pps/Attribute.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace orv::pps {

namespace {

struct FlagName {
    Attribute::Flags::type flag;
    char const* name;
};

constexpr FlagName flagNames[] = {
    {Attribute::Flags::Delete, "Delete"},
    {Attribute::Flags::NoPersist, "NoPersist"},
    {Attribute::Flags::Persist, "Persist"},
    {Attribute::Flags::ListItem, "ListItem"},
    {Attribute::Flags::DeleteListItem, "DeleteListItem"},
};

constexpr std::uint32_t namedFlags = 31;

// Exactly one of the pair set: the qualifier of the set one.
char const* qualifier(std::uint32_t flags, std::uint32_t on, char const* onText, std::uint32_t off,
                      char const* offText) {
    bool a = flags & on, b = flags & off;
    if (a == b) return nullptr;
    return a ? onText : offText;
}

bool holdsLineBreak(std::string const& text) { return text.find_first_of(std::string("\n\0", 2)) != std::string::npos; }

}  // namespace

void Attribute::write(std::string& out) const {
    if (m_flags & Flags::Delete) out += '-';
    char const* persistence = qualifier(m_flags, Flags::NoPersist, "n", Flags::Persist, "-n");
    char const* list = qualifier(m_flags, Flags::ListItem, "i", Flags::DeleteListItem, "-i");
    if (persistence || list) {
        out += '[';
        if (persistence) out += persistence;
        if (list) out += list;
        out += ']';
    }
    out += m_name;
    out += ':';
    out += m_encoding;
    out += ':';
    out += m_value;
    out += '\n';
}

bool Attribute::isValid() const {
    if (!holdsLineBreak(m_value)) return true;
    ORV_LOG(2) << "orv::pps::Attribute: Invalid pps attribute value='" << m_value << "'";
    return false;
}

bool Attribute::isWritable() const {
    if (holdsLineBreak(m_name) || m_name.find(':') != std::string::npos) {
        ORV_LOG(2) << "orv::pps::Attribute: Invalid pps attribute name='" << m_name << "'";
        return false;
    }
    if (holdsLineBreak(m_encoding) || m_encoding.find(':') != std::string::npos) {
        ORV_LOG(2) << "orv::pps::Attribute: Invalid pps attribute encoding='" << m_encoding << "'";
        return false;
    }
    return true;
}

bool operator==(Attribute const& a, Attribute const& b) {
    return a.m_name == b.m_name && a.m_encoding == b.m_encoding && a.m_value == b.m_value && a.m_flags == b.m_flags;
}

std::ostream& operator<<(std::ostream& out, Attribute::Flags::type flags) {
    if (flags == 0) return out << "None";
    bool first = true;
    for (auto const& entry : flagNames) {
        if (!(flags & entry.flag)) continue;
        if (!first) out << '|';
        out << entry.name;
        first = false;
    }
    if (std::uint32_t rest = flags & ~namedFlags) {
        if (!first) out << '|';
        string::printHex(out, rest);
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, Attribute const& attribute) {
    std::string line;
    attribute.write(line);
    line.pop_back();
    return out << line;
}

}  // namespace orv::pps
