// Fan-out of the news that a message came from a PIN: every registered send queue retries at once
// what it holds for that PIN, whichever queue heard from it.
#ifndef TUQ_DATABASE_MESSAGEFROMPINHANDLER_H
#define TUQ_DATABASE_MESSAGEFROMPINHANDLER_H

#include "runtime/pin/Pin.h"

#include <functional>
#include <vector>

namespace tuq::database {

class PersistedConnection;

class MessageFromPinHandler {
public:
    MessageFromPinHandler() = default;
    MessageFromPinHandler(MessageFromPinHandler const&) = delete;
    MessageFromPinHandler& operator=(MessageFromPinHandler const&) = delete;

    // The queue reports every PIN it hears from here and is resumed for the PINs the others hear from.
    void addConnection(PersistedConnection& connection);
    // Nothing for the zero PIN; otherwise a forced resume for the PIN on every queue, in the order added.
    void operator()(orv::pin::Pin const& pin) const;

private:
    std::vector<std::function<void(orv::pin::Pin const&)>> m_resumes;
};

}  // namespace tuq::database

#endif
