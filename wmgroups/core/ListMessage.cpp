#include "wmgroups/core/ListMessage.h"

#include <ostream>

namespace tuq::protocol {

char const* ListMessage::name(type kind) {
    static char const* const st_names[] = {"listAll",    "listElements", "listAdd",
                                           "listChange", "listRemove",   "listChunk"};
    if (kind < listAll || kind > listChunk) return nullptr;
    return st_names[kind];
}

std::ostream& operator<<(std::ostream& out, ListMessage::type kind) {
    if (char const* name = ListMessage::name(kind)) return out << name;
    return out << static_cast<int>(kind);
}

}  // namespace tuq::protocol
