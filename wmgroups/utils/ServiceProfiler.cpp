#include "wmgroups/utils/ServiceProfiler.h"

#include "runtime/log/SlogHelper.h"

#include <utility>

namespace tuq::utils {

ServiceProfiler::ServiceProfiler(std::string const& name, bool reportOnDestruction, orv::io::Clock clock)
    : m_name(name),
      m_reportOnDestruction(reportOnDestruction),
      m_clock(std::move(clock)),
      m_start(m_clock.milliseconds()) {}

ServiceProfiler::~ServiceProfiler() {
    if (m_reportOnDestruction) report("destruction");
}

void ServiceProfiler::report(std::string const& step) const {
    ORV_LOG(4) << "TUQ::utils::ServiceProfiler: " << m_name << " - " << step
               << " - ELAPSED TIME = " << (m_clock.milliseconds() - m_start) << " ms";
}

}  // namespace tuq::utils
