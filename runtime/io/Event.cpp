#include "runtime/io/Event.h"

#include "runtime/string/Print.h"

#include <ostream>

namespace orv::io {

std::ostream& operator<<(std::ostream& out, Event::type events) {
    if (events == Event::None) return out << "None";
    static const struct {
        Event::type bit;
        char const* name;
    } names[] = {
        {Event::Read, "Read"}, {Event::Write, "Write"}, {Event::Disconnected, "Disconnected"}, {Event::Error, "Error"}};
    unsigned rest = static_cast<unsigned>(events);
    bool first = true;
    for (auto const& n : names) {
        if (rest & n.bit) {
            out << (first ? "" : "|") << n.name;
            first = false;
            rest &= ~unsigned(n.bit);
        }
    }
    if (rest) {
        if (!first) out << "|";
        orv::string::printHex(out, rest);
    }
    return out;
}

}  // namespace orv::io
