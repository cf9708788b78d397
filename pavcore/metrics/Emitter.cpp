#include "pavcore/metrics/Emitter.h"

#include <ostream>

namespace pav::metrics {

namespace {

template <std::size_t N>
std::ostream& printName(std::ostream& out, int value, char const* const (&names)[N]) {
    if (value >= 0 && static_cast<std::size_t>(value) < N) return out << names[value];
    return out << value;
}

char const* const messageTypes[] = {"Text", "File"};
char const* const idTypes[] = {"EcoId", "Pin"};
char const* const wipeReasons[] = {"SetupFailed", "ProfileFailed"};

}  // namespace

std::ostream& operator<<(std::ostream& out, Emitter::MessageType::type value) {
    return printName(out, static_cast<int>(value), messageTypes);
}

std::ostream& operator<<(std::ostream& out, Emitter::IdType::type value) {
    return printName(out, static_cast<int>(value), idTypes);
}

std::ostream& operator<<(std::ostream& out, Emitter::WipeReason::type value) {
    return printName(out, static_cast<int>(value), wipeReasons);
}

}  // namespace pav::metrics
