// Start-up timer of one component: reports the milliseconds since it was built.
#ifndef TUQ_UTILS_SERVICEPROFILER_H
#define TUQ_UTILS_SERVICEPROFILER_H

#include <cstdint>
#include <functional>
#include <string>

namespace tuq::utils {

class ServiceProfiler {
public:
    using Clock = std::function<std::uint64_t()>;
    // The clock defaults to currentTimeMillis.
    ServiceProfiler(std::string const& name, bool reportOnDestruction, Clock clock = Clock());
    ~ServiceProfiler();
    ServiceProfiler(ServiceProfiler const&) = delete;
    ServiceProfiler& operator=(ServiceProfiler const&) = delete;

    void report(std::string const& step) const;

private:
    std::string m_name;
    bool m_reportOnDestruction;
    Clock m_clock;
    std::uint64_t m_start;
};

}  // namespace tuq::utils

#endif
