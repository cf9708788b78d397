#include "wmgroups/database/MessageFromPinHandler.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/PersistedConnection.h"

namespace tuq::database {

void MessageFromPinHandler::addConnection(PersistedConnection& connection) {
    connection.setOnMessageFromPin([this](orv::pin::Pin const& pin) { (*this)(pin); });
    m_resumes.push_back([&connection](orv::pin::Pin const& pin) { connection.resumeSending(true, pin, boost::none); });
}

void MessageFromPinHandler::operator()(orv::pin::Pin const& pin) const {
    if (pin == orv::pin::Pin::m_zero) return;
    ORV_LOG(6) << "TUQ::database::MessageFromPinHandler: resume sending on " << m_resumes.size() << " queues";
    for (auto const& resume : m_resumes) resume(pin);
}

}  // namespace tuq::database
