#include "pavcore/core/data/RemovedUri.h"

#include "runtime/json/Array.h"

#include <ostream>

namespace pav::data {

void RemovedUri::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    // A default Uri has no text form.
    if (uri.text().empty()) {
        element.addNull(key);
    } else {
        element.addString(key, uri.text());
    }
}

std::ostream& operator<<(std::ostream& out, RemovedUri const& removed) { return out << removed.uri.text(); }

}  // namespace pav::data
