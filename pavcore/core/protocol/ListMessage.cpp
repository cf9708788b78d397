#include "pavcore/core/protocol/ListMessage.h"

#include "runtime/string/Print.h"

#include <iterator>
#include <ostream>

namespace pav::protocol {

namespace {
char const* const st_names[] = {"listAll",    "listElements",   "listAdd",   "listChange", "sparseChange",
                                "listRemove", "sparseElements", "listChunk", "sparseChunk"};
}

char const* name(ListMessage::type kind) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= std::size(st_names)) return nullptr;
    return st_names[kind];
}

std::ostream& operator<<(std::ostream& out, ListMessage::type kind) {
    if (char const* text = name(kind)) return out << text;
    return orv::string::printEnumCode(out, kind);
}

}  // namespace pav::protocol
