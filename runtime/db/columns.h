// Reading a column into a value and binding a value by the value's type, for the records that
// list their columns once and walk the list for the select, the insert and the row.
#ifndef ORV_DB_COLUMNS_H
#define ORV_DB_COLUMNS_H

#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>
#include <type_traits>

namespace orv::db {

// The next column of the row; an enumeration is stored as its number.
inline void readColumn(Executor& row, std::uint64_t& value) { value = row.getUInt64(); }
inline void readColumn(Executor& row, std::uint32_t& value) { value = row.getUInt(); }
inline void readColumn(Executor& row, std::int64_t& value) { value = row.getInt64(); }
inline void readColumn(Executor& row, bool& value) { value = row.getBool(); }
inline void readColumn(Executor& row, std::string& value) { value = row.getString(); }
inline void readColumn(Executor& row, boost::optional<std::string>& value) { value = row.getOptionalString(); }
inline void readColumn(Executor& row, boost::optional<std::int32_t>& value) { value = row.getOptionalInt(); }
inline void readColumn(Executor& row, boost::optional<std::int64_t>& value) { value = row.getOptionalInt64(); }
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
void readColumn(Executor& row, E& value) {
    value = static_cast<E>(row.getInt64());
}

// An absent optional binds SQL NULL.
inline void bindColumn(Executor& e, std::string const& name, std::uint64_t value) { e.bindUInt64(name, value); }
inline void bindColumn(Executor& e, std::string const& name, std::uint32_t value) { e.bindUInt(name, value); }
inline void bindColumn(Executor& e, std::string const& name, std::int64_t value) { e.bindInt64(name, value); }
inline void bindColumn(Executor& e, std::string const& name, bool value) { e.bindBool(name, value); }
inline void bindColumn(Executor& e, std::string const& name, std::string const& value) { e.bindString(name, value); }
template <typename T>
void bindColumn(Executor& e, std::string const& name, boost::optional<T> const& value) {
    bindOptional(e, name, value);
}
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
void bindColumn(Executor& e, std::string const& name, E value) {
    e.bindInt(name, value);
}

}  // namespace orv::db

#endif
