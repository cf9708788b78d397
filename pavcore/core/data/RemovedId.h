// A removed list element named by a number.
#ifndef PAV_DATA_REMOVEDID_H
#define PAV_DATA_REMOVEDID_H

#include <cstdint>
#include <iosfwd>

namespace pav::data {

struct RemovedId {
    RemovedId(std::int64_t id, bool asNumber) : id(id), asNumber(asNumber) {}

    std::int64_t id;
    bool asNumber;  // written as a JSON number, else as a JSON string
};

std::ostream& operator<<(std::ostream& out, RemovedId const& removed);

}  // namespace pav::data

#endif
