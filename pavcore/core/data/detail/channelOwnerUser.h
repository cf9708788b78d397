// The user record that stands for the owner of a channel the local user doesn't own.
#ifndef PAV_DATA_DETAIL_CHANNELOWNERUSER_H
#define PAV_DATA_DETAIL_CHANNELOWNERUSER_H

#include <cstdint>
#include <memory>

namespace pav::db {
class MasterDb;
}

namespace pav::data {
class User;
}

namespace pav::data::detail {

// Finds or creates the user whose channel identity is channelId and returns its id; hands the
// user to out when given. Throws orv::db::db_error.
std::int64_t channelOwnerUser(db::MasterDb& database, std::int64_t channelId, std::unique_ptr<User>* out);
// Deletes the user when nothing refers to it; true when it was deleted.
bool removeChannelOwnerUser(db::MasterDb& database, std::int64_t userId);

}  // namespace pav::data::detail

#endif
