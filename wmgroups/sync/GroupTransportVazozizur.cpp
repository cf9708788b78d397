#include "wmgroups/sync/GroupTransportVazozizur.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/msg/tuqd/IncomingGroupSyncMessage.h"
#include "wmgroups/msg/tuqd/IncomingSyncMessages.h"
#include "wmgroups/msg/tuqd/OutgoingGroupSyncMessage.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"

namespace tuq::sync {

namespace {

char const st_tag[] = "TUQ::sync::GroupTransportVazozizur";

}  // namespace

GroupTransportVazozizur::GroupTransportVazozizur(core::GroupManager& groupManager, database::DatabaseManager& database,
                                                 Invitations invitations, core::ResponseManager& responseManager,
                                                 qmt::PersistedQMTConnection& connection,
                                                 std::function<void()> diagnosticCallback, orv::io::Clock clock)
    : m_groupManager(groupManager),
      m_database(database),
      m_invitations(std::move(invitations)),
      m_responseManager(responseManager),
      m_connection(connection),
      m_diagnosticCallback(std::move(diagnosticCallback)),
      m_clock(std::move(clock)) {}

bool GroupTransportVazozizur::sendGroupSyncMessage(std::uint32_t groupId, utils::PinSet const& to,
                                                   msg::tuqd::OutgoingGroupSyncMessage const& message, bool isPing,
                                                   boost::optional<std::string> const& subtype,
                                                   boost::optional<std::string> const& extra) {
    if (!m_messageHandler) throw utils::invalid_operation("Group transport vazozizur is not started");
    utils::PinSet destinations = to;
    utils::PinSet questionable;
    m_database.getQuestionableGroupMembers(groupId, questionable);
    std::size_t removed = 0;
    for (orv::pin::Pin const& pin : questionable) removed += destinations.erase(pin);
    if (removed > 0)
        ORV_LOG(6) << st_tag << "::sendGroupSyncMessage removed " << removed << " questionable destination(s)";
    if (destinations.empty()) {
        ORV_LOG(5) << st_tag << "::sendGroupSyncMessage: 0 destinations for TUQD message";
        return true;
    }
    return m_connection.sendMessage(destinations, message, isPing, boost::none, subtype, extra) !=
           orv::qmt::RateLimiter::SendResult::PermanentFailure;
}

void GroupTransportVazozizur::onMessageReceived(msg::MessageContext const& context) {
    std::string const prefix = std::string(st_tag) + "::onMessageReceived ";
    ORV_LOG(6) << prefix;
    utils::DataBuffer& buffer = context.buffer;
    std::uint32_t const start = buffer.getPosition();
    std::string groupName;
    try {
        if (buffer.readByte() != 1) {
            ORV_LOG(2) << prefix << "expecting GroupName flag invalid message";
            return;
        }
        buffer.readString(groupName, true);
        buffer.setPosition(start);
    } catch (utils::io_error const&) {
        ORV_LOG(2) << prefix << "bad message";
        return;
    }
    orv::pin::Pin pin;
    try {
        pin = orv::pin::Pin(context.sender);
    } catch (std::exception const&) {
        ORV_LOG(2) << prefix << "bad sender " << utils::escaped(context.sender);
        return;
    }
    // A store that fails to read raises from here, and the transport offers the message again: only
    // a group the store does not hold is answered with a Nack.
    std::unique_ptr<data::Group> const group = m_groupManager.findGroupByUniqueName(groupName);
    if (!group) {
        ORV_LOG(2) << prefix << "cannot find group " << utils::escaped(groupName);
        prv_conditionallySendNack(pin, groupName);
        return;
    }
    std::unique_ptr<database::MemberKey> const key = m_database.findMemberKey(group->id, pin);
    if (!key) {
        ORV_LOG(3) << prefix << "cannot load memberKey for PIN=" << pin << " from group " << utils::escaped(groupName);
        return;
    }
    msg::MessageContext parsing{pin.text(), buffer};
    std::shared_ptr<msg::tuqd::IncomingGroupSyncMessage> const message =
        msg::tuqd::IncomingGroupSyncMessage::createInstance(parsing, key.get(), m_clock.milliseconds());
    prv_enterBatch(message.get());
    if (!message) {
        ORV_LOG(5) << prefix << "Invalid message from PIN=" << pin;
        ORV_LOG(6) << st_tag << prv_printInvalidPins();
        if (m_invalidPinMap.insert(pin.text()).second) {
            ORV_LOG(3) << prefix << "Invalid message from PIN=" << pin << ", raising a diagnostic report";
            if (m_diagnosticCallback) m_diagnosticCallback();
            ORV_LOG(6) << st_tag << prv_printInvalidPins();
        }
        return;
    }
    if (m_invitations.updateGroupMemberQuestionable) m_invitations.updateGroupMemberQuestionable(groupName, pin, false);
    utils::PinSet sender;
    sender.add(pin);
    prv_changeOutofCoverageAndInformUI(sender, false);
    if (!m_messageHandler) {
        ORV_LOG(2) << prefix << "event handler not yet initialised";
        return;
    }
    m_messageHandler(message);
    m_invalidPinMap.erase(pin.text());
}

// Group texts share the batch of the datagrams waiting with them; any other message may need the
// store outside any transaction, and runs alone after what joined has committed.
void GroupTransportVazozizur::prv_enterBatch(msg::tuqd::IncomingGroupSyncMessage const* message) {
    orv::db::Batch* const batch = m_database.database().batch();
    if (!batch) return;
    bool texts = message && !message->messages.empty();
    if (message) {
        for (auto const& inner : message->messages) {
            auto const* record = dynamic_cast<msg::tuqd::IncomingRecordMessage const*>(inner.get());
            texts = texts && record && record->tableName.rfind(database::GroupTableName::Conversation, 0) == 0;
        }
    }
    if (texts)
        batch->join();
    else
        batch->cut();
}

void GroupTransportVazozizur::onDeliveryNotificationReceived(utils::PinSet const& pins, bool delivered) {
    ORV_LOG(6) << st_tag << "::onDeliveryNotificationReceived";
    prv_changeOutofCoverageAndInformUI(pins, !delivered);
}

void GroupTransportVazozizur::prv_conditionallySendNack(orv::pin::Pin const& pin, std::string const& groupName) {
    std::uint64_t const now = m_clock.milliseconds();
    auto const key = std::make_pair(pin.text(), groupName);
    auto const found = m_nackTimes.find(key);
    if (found != m_nackTimes.end() && now - found->second < st_nackInterval && now >= found->second) {
        ORV_LOG(6) << st_tag << "::prv_conditionallySendNack already sent a recent Nack to " << pin << " for group "
                   << utils::escaped(groupName);
        return;
    }
    m_nackTimes[key] = now;
    ORV_LOG(6) << st_tag << "::prv_conditionallySendNack sending a Nack to " << pin << " for group "
               << utils::escaped(groupName);
    if (m_invitations.sendNackDatum) m_invitations.sendNackDatum(groupName, pin);
}

void GroupTransportVazozizur::prv_changeOutofCoverageAndInformUI(utils::PinSet const& pins, bool outOfCoverage) {
    for (orv::pin::Pin const& pin : pins) {
        try {
            if (m_database.getContactOutOfCoverage(pin) == outOfCoverage) continue;
            m_database.updateContactOutOfCoverage(pin, outOfCoverage);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_tag << "::prv_changeOutofCoverageAndInformUI: "
                       << "Error getting contact outOfCoverage in database: " << e.what();
            continue;
        }
        prv_informUI(pin);
    }
}

void GroupTransportVazozizur::prv_informUI(orv::pin::Pin const& pin) {
    std::unique_ptr<data::Contact> const contact = m_database.getContact(pin);
    if (!contact) return;
    data::Contact const* const begin = contact.get();
    core::ResponseManager::ObjectEmitter<data::Contact const*> source(begin, begin + 1);
    m_responseManager.sendListMessage(data::Contact::listType, protocol::ListMessage::listChange, source, "",
                                      boost::none, "");
}

std::string GroupTransportVazozizur::prv_printInvalidPins() const {
    std::string text = ": InvalidPinMap (" + std::to_string(m_invalidPinMap.size()) + ")\n";
    for (std::string const& pin : m_invalidPinMap) text += "PIN=" + pin + "\n";
    return text;
}

}  // namespace tuq::sync
