// Binding optional values: an absent one is SQL NULL.
#ifndef ORV_DB_BIND_H
#define ORV_DB_BIND_H

#include "runtime/db/Executor.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <sstream>
#include <string>

namespace orv::db {

inline void bindOptional(Executor& executor, std::string const& name, boost::optional<std::int64_t> const& value) {
    if (value)
        executor.bindInt64(name, *value);
    else
        executor.bindNull(name);
}
inline void bindOptional(Executor& executor, std::string const& name, boost::optional<std::int32_t> const& value) {
    if (value)
        executor.bindInt(name, *value);
    else
        executor.bindNull(name);
}
inline void bindOptional(Executor& executor, std::string const& name, boost::optional<std::uint32_t> const& value) {
    if (value)
        executor.bindUInt(name, *value);
    else
        executor.bindNull(name);
}
inline void bindOptional(Executor& executor, std::string const& name, boost::optional<std::uint64_t> const& value) {
    if (value)
        executor.bindUInt64(name, *value);
    else
        executor.bindNull(name);
}
inline void bindOptional(Executor& executor, std::string const& name, boost::optional<double> const& value) {
    if (value)
        executor.bindDouble(name, *value);
    else
        executor.bindNull(name);
}
inline void bindOptional(Executor& executor, std::string const& name, boost::optional<bool> const& value) {
    if (value)
        executor.bindBool(name, *value);
    else
        executor.bindNull(name);
}
inline void bindOptional(Executor& executor, std::string const& name, boost::optional<std::string> const& value) {
    if (value)
        executor.bindString(name, *value);
    else
        executor.bindNull(name);
}
inline void bindOptionalBlob(Executor& executor, std::string const& name, boost::optional<std::string> const& value) {
    if (value)
        executor.bindBlob(name, value->data(), value->size());
    else
        executor.bindNull(name);
}
inline void bindPin(Executor& executor, std::string const& name, pin::Pin const& pin) {
    executor.bindString(name, pin.text());
}

// The printed form of anything with an operator<<.
template <typename T>
std::string print(T const& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace orv::db

#endif
