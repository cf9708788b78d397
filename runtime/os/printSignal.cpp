#include "runtime/os/printSignal.h"

#include <cstring>

namespace orv::os {

std::ostream& printSignal(std::ostream& out, int signal) {
    char const* text = (signal > 0 && signal < 65) ? strsignal(signal) : nullptr;
    return out << signal << " (" << (text ? text : "*unknown*") << ")";
}

}  // namespace orv::os
