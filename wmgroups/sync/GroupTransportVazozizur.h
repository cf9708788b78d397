// Between the group sync sender and receiver and the own "TUQD" transport queue: drops questionable
// destinations on the way out; on the way in checks group, sender key and signature, marks the
// sender reachable and hands the message on. Unknown groups get a NACK at most once a day.
#ifndef TUQ_SYNC_GROUPTRANSPORTVAZOZIZUR_H
#define TUQ_SYNC_GROUPTRANSPORTVAZOZIZUR_H

#include "runtime/io/Clock.h"
#include "wmgroups/msg/Message.h"
#include "wmgroups/utils/PinSet.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace tuq::core {
class GroupManager;
class ResponseManager;
}  // namespace tuq::core
namespace tuq::database {
class DatabaseManager;
}
namespace tuq::msg::tuqd {
class IncomingGroupSyncMessage;
class OutgoingGroupSyncMessage;
}  // namespace tuq::msg::tuqd
namespace tuq::qmt {
class PersistedQMTConnection;
}

namespace tuq::sync {

class GroupTransportVazozizur {
public:
    using MessageHandler = std::function<void(std::shared_ptr<msg::tuqd::IncomingGroupSyncMessage> const&)>;
    // What the invitation manager does for this class: marking a member (not) questionable and
    // sending the "no such group" rejection on the key queue.
    struct Invitations {
        std::function<void(std::string const& groupName, orv::pin::Pin const& pin, bool questionable)>
            updateGroupMemberQuestionable;
        std::function<void(std::string const& groupName, orv::pin::Pin const& pin)> sendNackDatum;
    };

    static constexpr std::uint64_t st_nackInterval = 86400000;

    GroupTransportVazozizur(core::GroupManager& groupManager, database::DatabaseManager& database,
                            Invitations invitations, core::ResponseManager& responseManager,
                            qmt::PersistedQMTConnection& connection, std::function<void()> diagnosticCallback,
                            orv::io::Clock clock);

    void setMessageHandler(MessageHandler handler) { m_messageHandler = std::move(handler); }
    // The persisted "TUQD" queue the datagrams go out on.
    qmt::PersistedQMTConnection& connection() { return m_connection; }

    // Raises invalid_operation before the handler is set. False when the queue refused the message
    // for good; true when it was sent, queued, or no destination was left.
    bool sendGroupSyncMessage(std::uint32_t groupId, utils::PinSet const& to,
                              msg::tuqd::OutgoingGroupSyncMessage const& message, bool isPing,
                              boost::optional<std::string> const& subtype, boost::optional<std::string> const& extra);
    void onMessageReceived(msg::MessageContext const& context);
    void onDeliveryNotificationReceived(utils::PinSet const& pins, bool delivered);

private:
    void prv_enterBatch(msg::tuqd::IncomingGroupSyncMessage const* message);
    void prv_conditionallySendNack(orv::pin::Pin const& pin, std::string const& groupName);
    void prv_changeOutofCoverageAndInformUI(utils::PinSet const& pins, bool outOfCoverage);
    void prv_informUI(orv::pin::Pin const& pin);
    std::string prv_printInvalidPins() const;

    core::GroupManager& m_groupManager;
    database::DatabaseManager& m_database;
    Invitations m_invitations;
    core::ResponseManager& m_responseManager;
    qmt::PersistedQMTConnection& m_connection;
    std::function<void()> m_diagnosticCallback;
    MessageHandler m_messageHandler;
    std::map<std::pair<std::string, std::string>, std::uint64_t> m_nackTimes;
    std::set<std::string> m_invalidPinMap;
    orv::io::Clock const m_clock;
};

}  // namespace tuq::sync

#endif
