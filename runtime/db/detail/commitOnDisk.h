// Whether a commit that reported a failure is on the disk all the same. In the rollback journal's
// truncate mode a commit is done once the journal is emptied; SQLite then syncs the emptied
// journal, and a failure of that sync is reported as the commit's although the work stays. The
// database file's change counter (bytes 24 to 27 of its header) moves on with each commit.
#ifndef ORV_DB_DETAIL_COMMITONDISK_H
#define ORV_DB_DETAIL_COMMITONDISK_H

#include <boost/optional.hpp>

#include <cstdint>
#include <string>

namespace orv::db::detail {

// The change counter of the database file as the disk holds it; none when it can't be read.
boost::optional<std::uint32_t> changeCounter(std::string const& path);

// True when the file's change counter moved on from before and its journal is empty or gone: the
// commit is done (a journal with content is rolled back at the next open, and the counter with it).
bool committedOnDisk(std::string const& path, boost::optional<std::uint32_t> const& before);

}  // namespace orv::db::detail

#endif
