// The schema scripts of the groups database: entry 0 empty, entry 1 version 1.
#ifndef TUQ_DATABASE_SCHEMA_H
#define TUQ_DATABASE_SCHEMA_H

#include <cstddef>

namespace tuq::database::schema {

extern char const* const scripts[];
extern std::size_t const count;

}  // namespace tuq::database::schema

#endif
