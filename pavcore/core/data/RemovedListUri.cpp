#include "pavcore/core/data/RemovedListUri.h"

#include "runtime/json/Array.h"

#include <ostream>

namespace pav::data {

void RemovedListUri::writeJson(orv::json::Array& elements) const { removedUri.writeJson(elements); }

std::ostream& operator<<(std::ostream& out, RemovedListUri const& removed) {
    return out << "pav::data::RemovedListUri[ListId=" << removed.listId
               << ", RemovedUri=" << removed.removedUri.uri.text() << "]";
}

}  // namespace pav::data
