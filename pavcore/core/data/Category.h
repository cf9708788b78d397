// One group of the contact list (list "category").
#ifndef PAV_DATA_CATEGORY_H
#define PAV_DATA_CATEGORY_H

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
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class Category {
public:
    // One contact of a category (list "categoryContents").
    struct CategoryContent {
        static bool loadAll(db::MasterDb& database, std::int64_t categoryId,
                            std::vector<std::unique_ptr<CategoryContent>>& contents);
        // The contacts of the category whose id is the context's listId; false (logged) without one.
        static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<CategoryContent>>& contents);
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;
        Uri userUri;
    };

    static std::string const listType;
    static std::size_t const maxNameCharacters = 64;

    Category(std::int64_t id, std::string const& name, bool isDefault);

    // not_found when missing.
    static Category load(db::MasterDb& database, std::int64_t id);
    static Category loadDefault(db::MasterDb& database);
    // Writes the category with these values when it differs or is missing.
    static Category ensure(db::MasterDb& database, std::int64_t id, std::string const& name, bool isDefault);
    // A new category from a UI request; queues an Add for the server.
    static Category create(ListContext const& context, orv::json::parser::Object const& request);
    static bool defaultExists(db::MasterDb& database);
    static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<Category>>& categories);
    static bool rename(ListContext const& context, orv::json::parser::Object const& request);
    // Without checks or server request (the server dropped the category).
    static bool remove(db::MasterDb& database, std::int64_t id);
    // From the UI: refuses the default category; queues a Remove for the server.
    static bool remove(db::MasterDb& database, orv::json::parser::Object const& request);

    bool equalId(std::int64_t other) const { return id == other; }
    void writeJson(orv::json::Object& element) const;

    std::int64_t id;
    std::string name;
    bool isDefault;
    bool inserted = false;
    bool updated = false;

private:
    static Category prv_loadWhere(db::MasterDb& database, std::string const& where, std::int64_t const* id,
                                  std::string const& notFound);
};

std::ostream& operator<<(std::ostream& out, Category const& category);

}  // namespace pav::data

#endif
