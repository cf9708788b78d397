#include "pavcore/core/data/RemovedId.h"

#include "runtime/json/Array.h"

#include <ostream>

namespace pav::data {

void RemovedId::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    if (asNumber) {
        element.add("id", id);
    } else {
        element.addQuoted("id", id);
    }
}

std::ostream& operator<<(std::ostream& out, RemovedId const& removed) { return out << removed.id; }

}  // namespace pav::data
