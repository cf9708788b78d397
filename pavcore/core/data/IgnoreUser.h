// A user the phone's owner ignores (list "ignore").
#ifndef PAV_DATA_IGNOREUSER_H
#define PAV_DATA_IGNOREUSER_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <cstdint>
#include <iosfwd>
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

class IgnoreUser {
public:
    explicit IgnoreUser(Uri const& uri) : uri(uri) {}

    static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<IgnoreUser>>& users);
    // Ends the ignore; removed tells whether the user row is gone (also when it never existed).
    static bool unignore(db::MasterDb& database, std::int64_t userId, bool& removed);

    void writeJson(orv::json::Object& element) const;

    static std::string const listType;
    static std::string const uriKey;

    Uri uri;
};

std::ostream& operator<<(std::ostream& out, IgnoreUser const& user);

}  // namespace pav::data

#endif
