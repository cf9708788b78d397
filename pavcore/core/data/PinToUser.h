// One device PIN and the user who owns it (list "pinToUser").
#ifndef PAV_DATA_PINTOUSER_H
#define PAV_DATA_PINTOUSER_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"
#include "runtime/pin/Pin.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::json {
class Object;
}
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class PinToUser {
public:
    PinToUser(orv::pin::Pin const& pin, Uri const& userUri) : pin(pin), userUri(userUri) {}
    // The owner of the request's "pin"; not_found when nobody holds it.
    PinToUser(ListContext const& context, orv::json::parser::Object const& request);

    // Every PIN of every user but the local one.
    static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<PinToUser>>& entries);

    void writeJson(orv::json::Object& element) const;

    static std::string const listType;

    orv::pin::Pin pin;
    Uri userUri;
};

std::ostream& operator<<(std::ostream& out, PinToUser const& entry);

}  // namespace pav::data

#endif
