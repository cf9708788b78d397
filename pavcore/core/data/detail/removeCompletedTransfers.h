// The clean-up shared by the file and picture transfer records: the completed transfers no
// message refers to go with their file transfer rows, their files and the users only they kept.
#ifndef PAV_DATA_DETAIL_REMOVECOMPLETEDTRANSFERS_H
#define PAV_DATA_DETAIL_REMOVECOMPLETEDTRANSFERS_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {
struct RemovedId;
struct RemovedUri;
}  // namespace pav::data

namespace pav::data::detail {

// What one selected row names.
struct CompletedTransfers {
    std::vector<std::int64_t> records;
    std::set<std::int64_t> fileTransfers;
    std::set<std::int64_t> users;
};

// The kind's part of the clean-up.
struct CompletedRemoval {
    // The log's class name and texts.
    struct Texts {
        char const* tag;
        char const* failing;
        char const* deleting;
        char const* unlinkFailing;
        char const* leaving;
    };

    Texts texts;
    // Selects the completed rows, narrowed by @id, @pin and @convId when they are not null.
    std::string select;
    // Adds one selected row to what goes.
    std::function<void(orv::db::Executor& row, CompletedTransfers& found)> read;
    // Deletes the records' own rows before their file transfers; may be empty.
    std::function<void(db::MasterDb& database, std::vector<std::int64_t> const& records)> deleteRecords;
};

// Removes in one transaction, then the files; inside a caller's transaction the files stay for the
// start-up's orphan sweep, since the rows are not gone for good yet. Appends the removed records and
// users; false, with nothing removed, on a database error.
bool removeCompletedTransfers(db::MasterDb& database, CompletedRemoval const& removal,
                              std::vector<RemovedId>& removedIds, std::vector<RemovedUri>& removedUsers,
                              std::string const& directory, boost::optional<std::int64_t> const& id,
                              boost::optional<orv::pin::Pin> const& pin,
                              boost::optional<std::int64_t> const& conversationId);

}  // namespace pav::data::detail

#endif
