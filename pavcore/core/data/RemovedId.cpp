#include "pavcore/core/data/RemovedId.h"

#include <ostream>

namespace pav::data {

std::ostream& operator<<(std::ostream& out, RemovedId const& removed) {
    return out << removed.id;
}

}  // namespace pav::data
