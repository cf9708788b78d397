// The messaging core's view of the client that waits for the authentication e-mail of an account
// move: it is told the request number the mail must carry.
#ifndef PAV_CORE_EMAILMIGRATIONLISTENER_H
#define PAV_CORE_EMAILMIGRATIONLISTENER_H

#include <string>

namespace pav::core {

class EmailMigrationListener {
public:
    virtual ~EmailMigrationListener() = default;
    virtual void setExpectedRequestId(std::string const& requestId) = 0;
};

}  // namespace pav::core

#endif
