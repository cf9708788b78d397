#include "runtime/db/liveWithStoreFailures.h"

#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/detail/Loop.h"
#include "runtime/log/SlogHelper.h"

namespace orv::db {

void liveWithStoreFailures(io::AsyncLoop& loop, std::string const& service,
                           boost::posix_time::time_duration const& retryDelay) {
    loop.loop().setFailureHandler(
        [service](std::string const& what) {
            try {
                throw;
            } catch (db_error const& e) {
                if (!isTransient(e.resultCode())) return false;
                ORV_LOG(2) << service << ": " << what << " met a failing store (" << e.what() << "); it runs again";
                return true;
            } catch (...) {
                return false;
            }
        },
        retryDelay);
}

}  // namespace orv::db
