#include "runtime/ccl/Client.h"

#include "platform/ccl/ccl.h"
#include "runtime/log/SlogHelper.h"

namespace orv::ccl {

Client::Client(std::string const& applicationId, std::string const& version, bool enabled)
    : m_handle(enabled ? ccl_init(applicationId.c_str(), version.c_str()) : nullptr) {
    if (enabled && !m_handle)
        ORV_LOG(2) << "orv::ccl::Client"
                   << ": Couldn't connect to CCL";
    ORV_LOG(5) << "orv::ccl::Client"
               << ": " << (m_handle ? "Enabled" : "Disabled");
}

Client::~Client() {
    if (m_handle) ccl_shutdown(m_handle);
    ORV_LOG(6) << "orv::ccl::Client"
               << ": Destroyed";
}

}  // namespace orv::ccl
