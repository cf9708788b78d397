// Binding of optional values: an absent value is bound as NULL.
#ifndef PAV_DATA_DETAIL_BINDOPTIONAL_H
#define PAV_DATA_DETAIL_BINDOPTIONAL_H

#include "runtime/db/Executor.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <string>

namespace pav::data::detail {

inline void bindOptional(orv::db::Executor& executor, std::string const& name,
                         boost::optional<std::string> const& value) {
    if (value) {
        executor.bindString(name, *value);
    } else {
        executor.bindNull(name);
    }
}

inline void bindOptional(orv::db::Executor& executor, std::string const& name, boost::optional<bool> const& value) {
    if (value) {
        executor.bindBool(name, *value);
    } else {
        executor.bindNull(name);
    }
}

inline void bindOptional(orv::db::Executor& executor, std::string const& name,
                         boost::optional<double> const& value) {
    if (value) {
        executor.bindDouble(name, *value);
    } else {
        executor.bindNull(name);
    }
}

inline void bindOptional(orv::db::Executor& executor, std::string const& name,
                         boost::optional<std::uint64_t> const& value) {
    if (value) {
        executor.bindUInt64(name, *value);
    } else {
        executor.bindNull(name);
    }
}

inline void bindOptional(orv::db::Executor& executor, std::string const& name,
                         boost::optional<std::int64_t> const& value) {
    if (value) {
        executor.bindInt64(name, *value);
    } else {
        executor.bindNull(name);
    }
}

}  // namespace pav::data::detail

#endif
