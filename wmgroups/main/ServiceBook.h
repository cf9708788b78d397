// The transport service records of the service's two content types, "TUQK" and "TUQD": removed and
// made anew at start, retried on a timer with a doubling delay until they are all there. A run while
// a retry is pending starts over: the pending retry then does nothing.
#ifndef TUQ_MAIN_SERVICEBOOK_H
#define TUQ_MAIN_SERVICEBOOK_H

#include "runtime/os/Permissions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tuq::main {

class ServiceBook {
public:
    // Runs the action once after the delay in seconds.
    using Schedule = std::function<void(std::function<void()> action, unsigned seconds)>;
    // 0 or a system error number.
    using Remove = std::function<int(std::string const& contentType)>;
    using Create = std::function<int(std::string const& contentType, std::string const& guid)>;

    struct Settings {
        bool create = true;
        std::vector<std::string> guids;
        orv::os::Permissions permissions = orv::os::Permissions(0640, UINT32_MAX, UINT32_MAX);
        unsigned maxDelay = 3600;
        // The transport's record directory.
        std::string directory;
    };

    // Empty remove and create act on the record directory.
    ServiceBook(Settings settings, Schedule schedule, Remove remove = Remove(), Create create = Create());

    void createServiceRecords(unsigned delay);

private:
    void prv_run(std::uint64_t chain, unsigned delay);
    bool prv_update();

    Settings m_settings;
    Schedule m_schedule;
    Remove m_remove;
    Create m_create;
    // The run whose retries go on; an older one's scheduled retry ends there.
    std::uint64_t m_chain = 0;
};

}  // namespace tuq::main

#endif
