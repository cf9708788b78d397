// Waits for the authentication e-mail of an account move among the incoming mail and hands the
// token of the one that carries the expected request number to the callback.
#ifndef PAV_DEVICE_EMAILMIGRATIONCLIENT_H
#define PAV_DEVICE_EMAILMIGRATIONCLIENT_H

#include "pavcore/core/core/EmailMigrationListener.h"
#include "runtime/pim/EmailClient.h"

#include <boost/function.hpp>

namespace pav::device {

class EmailMigrationClient : public orv::pim::EmailClient, public core::EmailMigrationListener {
public:
    using TokenCallback = boost::function<void(std::string const&)>;

    static char const* const st_typeName;
    static std::string const st_registrationPattern;
    static std::string const st_parsingPattern;
    // Larger mails are dropped before any pattern runs on them.
    static std::size_t const st_maxBodySize = 16 * 1024;

    EmailMigrationClient(orv::io::AsyncLoop& loop, std::string const& name, TokenCallback const& callback,
                         orv::pps::Path const& path, orv::pps::ConnectionOptions const& options);
    ~EmailMigrationClient() override;

    // Until it is set no mail is taken.
    void setExpectedRequestId(std::string const& requestId) override;

    void print(std::ostream& out) const override;

protected:
    void onInboundEmail(InboundEmail const& email) override;

private:
    TokenCallback m_callback;
    std::string m_expectedRequestId;
};

}  // namespace pav::device

#endif
