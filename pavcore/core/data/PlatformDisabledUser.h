// A contact whose device takes no part in the application platform (list "platformDisabledUsers").
#ifndef PAV_DATA_PLATFORMDISABLEDUSER_H
#define PAV_DATA_PLATFORMDISABLEDUSER_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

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

class PlatformDisabledUser {
public:
    explicit PlatformDisabledUser(Uri const& uri) : uri(uri) {}

    static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<PlatformDisabledUser>>& users);
    void writeJson(orv::json::Object& element) const;

    static std::string const listType;

    Uri uri;
};

}  // namespace pav::data

#endif
