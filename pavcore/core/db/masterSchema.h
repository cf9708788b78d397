// Version scripts of the master database.
#ifndef PAV_DB_MASTERSCHEMA_H
#define PAV_DB_MASTERSCHEMA_H

#include <cstddef>

namespace pav::db::masterSchema {

// Entry 0 is empty; entry n raises the schema from version n-1 to n. The texts are part of
// the stored format (the database keeps a hash over them): never edit one, add a new script.
extern char const* const scripts[];
extern std::size_t const count;

}  // namespace pav::db::masterSchema

#endif
