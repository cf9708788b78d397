// A removed element of a list that has an id of its own.
#ifndef PAV_DATA_REMOVEDLISTURI_H
#define PAV_DATA_REMOVEDLISTURI_H

#include "pavcore/core/data/RemovedUri.h"

#include <cstdint>
#include <iosfwd>

namespace orv::json {
class Array;
}

namespace pav::data {

struct RemovedListUri {
    RemovedListUri(std::int64_t listId, RemovedUri const& removedUri) : listId(listId), removedUri(removedUri) {}

    // One element of a list message.
    void writeJson(orv::json::Array& elements) const;

    std::int64_t listId;  // travels in the list message, not in the element
    RemovedUri removedUri;
};

std::ostream& operator<<(std::ostream& out, RemovedListUri const& removed);

}  // namespace pav::data

#endif
