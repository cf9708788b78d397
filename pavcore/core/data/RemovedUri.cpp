#include "pavcore/core/data/RemovedUri.h"

#include <ostream>

namespace pav::data {

std::ostream& operator<<(std::ostream& out, RemovedUri const& removed) {
    return out << removed.uri.text();
}

}  // namespace pav::data
