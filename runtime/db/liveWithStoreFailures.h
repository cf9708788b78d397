// A service's loop that outlives a failing store: a task (a timer's, a descriptor's or a signal's
// handler) that raises a full, failing or busy store's error is logged with the service's name
// and runs again retryDelay later (a periodic one on its next turn); any other exception ends the
// loop as before.
#ifndef ORV_DB_LIVEWITHSTOREFAILURES_H
#define ORV_DB_LIVEWITHSTOREFAILURES_H

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <string>

namespace orv::io {
class AsyncLoop;
}

namespace orv::db {

void liveWithStoreFailures(io::AsyncLoop& loop, std::string const& service,
                           boost::posix_time::time_duration const& retryDelay = boost::posix_time::seconds(5));

}  // namespace orv::db

#endif
