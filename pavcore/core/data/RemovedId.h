// A removed list element named by a number.
#ifndef PAV_DATA_REMOVEDID_H
#define PAV_DATA_REMOVEDID_H

#include <cstdint>
#include <iosfwd>

namespace orv::json {
class Array;
}

namespace pav::data {

struct RemovedId {
    RemovedId(std::int64_t id, bool asNumber) : id(id), asNumber(asNumber) {}

    // One element of a list message.
    void writeJson(orv::json::Array& elements) const;

    std::int64_t id;
    bool asNumber;  // written as a JSON number, else as a JSON string
};

std::ostream& operator<<(std::ostream& out, RemovedId const& removed);

}  // namespace pav::data

#endif
