// A contact the owner blocked for other applications (list "platformIgnoredUsers").
#ifndef PAV_DATA_PLATFORMIGNOREDUSER_H
#define PAV_DATA_PLATFORMIGNOREDUSER_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::json {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class PlatformIgnoredUser {
public:
    explicit PlatformIgnoredUser(Uri const& uri) : uri(uri) {}
    // Blocks the user's contact; a user without contact changes nothing.
    PlatformIgnoredUser(db::MasterDb& database, std::int64_t userId);

    static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<PlatformIgnoredUser>>& users);
    void writeJson(orv::json::Object& element) const;

    static std::string const listType;
    static std::string const uriKey;

    Uri uri;
};

}  // namespace pav::data

#endif
