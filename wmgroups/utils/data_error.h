// A record of the groups database that does not have the form its data class expects; a database
// error, so the stores' callers catch it with the others.
#ifndef TUQ_UTILS_DATA_ERROR_H
#define TUQ_UTILS_DATA_ERROR_H

#include "runtime/db/exceptions.h"

#include <string>

namespace tuq::utils {

struct data_error : virtual orv::db::db_error {
    explicit data_error(std::string const& message) : std::runtime_error(message) {}
};

}  // namespace tuq::utils

#endif
