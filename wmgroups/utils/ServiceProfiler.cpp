#include "wmgroups/utils/ServiceProfiler.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/time.h"

namespace tuq::utils {

ServiceProfiler::ServiceProfiler(std::string const& name, bool reportOnDestruction, Clock clock)
    : m_name(name),
      m_reportOnDestruction(reportOnDestruction),
      m_clock(clock ? std::move(clock) : Clock(&currentTimeMillis)),
      m_start(m_clock()) {}

ServiceProfiler::~ServiceProfiler() {
    if (m_reportOnDestruction) report("destruction");
}

void ServiceProfiler::report(std::string const& step) const {
    ORV_LOG(4) << "TUQ::utils::ServiceProfiler: " << m_name << " - " << step
               << " - ELAPSED TIME = " << (m_clock() - m_start) << " ms";
}

}  // namespace tuq::utils
