// Start-up timer of one component: reports the milliseconds since it was built.
#ifndef TUQ_UTILS_SERVICEPROFILER_H
#define TUQ_UTILS_SERVICEPROFILER_H

#include "runtime/io/Clock.h"

#include <cstdint>
#include <string>

namespace tuq::utils {

class ServiceProfiler {
public:
    ServiceProfiler(std::string const& name, bool reportOnDestruction, orv::io::Clock clock);
    ~ServiceProfiler();
    ServiceProfiler(ServiceProfiler const&) = delete;
    ServiceProfiler& operator=(ServiceProfiler const&) = delete;

    void report(std::string const& step) const;

private:
    std::string m_name;
    bool m_reportOnDestruction;
    orv::io::Clock const m_clock;
    std::int64_t m_start;
};

}  // namespace tuq::utils

#endif
