#include "pavcore/core/data/RemovedListUri.h"

#include <ostream>

namespace pav::data {

std::ostream& operator<<(std::ostream& out, RemovedListUri const& removed) {
    return out << "pav::data::RemovedListUri[ListId=" << removed.listId
               << ", RemovedUri=" << removed.removedUri.uri.text() << "]";
}

}  // namespace pav::data
