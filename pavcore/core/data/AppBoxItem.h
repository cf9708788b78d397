// An item of an application box: a short text with an optional picture and cookie
// (list "profileBoxItem"). A box of the local user keeps at most three.
#ifndef PAV_DATA_APPBOXITEM_H
#define PAV_DATA_APPBOXITEM_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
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

class AppBoxItem {
public:
    using List = std::vector<std::unique_ptr<AppBoxItem>>;

    struct Update {
        explicit Update(Uri const& uri) : uri(uri) {}
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;

        Uri uri;  // ProfileAppBoxItem or ContactAppBoxItem
        boost::optional<bool> read;
    };

    // The item as the applications see it.
    struct Platform {
        explicit Platform(AppBoxItem const& item) : item(item) {}
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;
        AppBoxItem const& item;
    };

    static std::string const listType;
    static std::size_t const maxTextCharacters = 100;
    static std::size_t const maxTextLines = 3;
    static std::size_t const maxCookieCharacters = 128;
    static std::int64_t const maxLocalItems = 3;

    // A new item of the local user's box, numbered after the box's last one.
    AppBoxItem(db::MasterDb& database, std::int64_t pcid, std::string const& text,
               boost::optional<std::int32_t> const& iconExternalId, boost::optional<std::string> const& cookie);
    // An item of the given user's box as its owner numbered it.
    AppBoxItem(db::MasterDb& database, std::int64_t userId, std::int64_t pcid, std::int32_t externalId,
               std::string const& text, std::uint64_t timestamp, boost::optional<std::int32_t> const& iconExternalId,
               boost::optional<std::string> const& cookie);
    // invalid_uri for another type; not_found "No AppBoxItem with itemIdUri=".
    AppBoxItem(db::MasterDb& database, Uri const& itemUri);
    // The item of a UI element's "itemId".
    AppBoxItem(ListContext const& context, orv::json::parser::Object const& object);
    // not_found "pcid=".
    static AppBoxItem load(db::MasterDb& database, std::int64_t pcid, std::int64_t userId, std::int32_t externalId);

    AppBoxItem(AppBoxItem&&) = default;
    AppBoxItem& operator=(AppBoxItem&&) = default;

    // The items of one box, appended.
    static bool loadAll(db::MasterDb& database, std::int64_t pcid, std::int64_t userId, List& items);
    // The items that show one picture, appended.
    static bool loadAllByIcon(db::MasterDb& database, std::int64_t iconId, List& items);
    static bool loadAll(ListContext const& context, List& items);
    // invalid_uri for a URI of another type propagates.
    static bool remove(db::MasterDb& database, Uri const& itemUri);
    static bool remove(db::MasterDb& database, std::int64_t pcid, std::int64_t userId,
                       std::vector<RemovedUri>& removed);
    static void remove(db::MasterDb& database, List const& items, std::vector<RemovedUri>& removed);

    // Line breaks as "\n", at most 100 characters, cut before a third line break.
    static std::string normalizeText(std::string const& text);

    bool apply(Update const& update);

    Uri boxUri() const;
    void writeJson(orv::json::Object& element) const;

    db::MasterDb* database;
    std::int64_t itemId = 0;
    std::int64_t boxId = 0;
    std::int64_t pcid = 0;
    std::int64_t appId = 0;
    std::int64_t userId = 0;
    std::int32_t externalId = 0;
    std::uint64_t timestamp = 0;
    std::string text;
    bool read = false;
    boost::optional<std::string> cookie;
    boost::optional<std::int64_t> iconId;
    boost::optional<std::int32_t> iconExternalId;
    boost::optional<std::string> iconHash;
    Uri uri;
    // What storing this item deleted under the three-item limit.
    List trimmed;

    static AppBoxItem fromRow(db::MasterDb& database, orv::db::Executor& row, bool local);

private:
    explicit AppBoxItem(db::MasterDb& database) : database(&database) {}
    void prv_loadByUri(Uri const& itemUri, std::string const& notFound);
    void prv_store(boost::optional<std::int32_t> const& iconExternalId);
    void prv_trimLocalBox();
};

std::ostream& operator<<(std::ostream& out, AppBoxItem const& item);

}  // namespace pav::data

#endif
