// One registered usage-metrics reporting identity.
#ifndef ORV_CCL_CLIENT_H
#define ORV_CCL_CLIENT_H

#include <string>

struct ccl_client;

namespace orv::ccl {

class Client {
public:
    // Registers when enabled; a refused registration only disables reporting.
    Client(std::string const& applicationId, std::string const& version, bool enabled);
    ~Client();
    Client(Client const&) = delete;
    Client& operator=(Client const&) = delete;

    ccl_client* handle() const { return m_handle; }

private:
    ccl_client* m_handle;
};

}  // namespace orv::ccl

#endif
