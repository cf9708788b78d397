// The one path of a change to a group's shared tables: the records are stored in one transaction
// and, when asked, sent to the members as signed group sync messages; also the control messages
// (Hello, Ping, CreateDatabase) and whole-table transfers to one member.
#ifndef TUQ_SYNC_GROUPSYNCSENDER_H
#define TUQ_SYNC_GROUPSYNCSENDER_H

#include "runtime/io/Clock.h"
#include "wmgroups/database/MemberKey.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/sync/RecordOperation.h"
#include "wmgroups/utils/PinSet.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tuq::core {
class Core;
struct Profile;
}  // namespace tuq::core
namespace tuq::data {
class Group;
}
namespace tuq::database {
class DatabaseGroupTable;
class DatabaseManager;
}  // namespace tuq::database
namespace tuq::msg::tuqd {
class OutgoingGroupSyncMessage;
}

namespace tuq::sync {

class GroupSyncSender {
public:
    using Records = std::vector<std::unique_ptr<database::Record>>;
    using Names = std::vector<std::string>;
    using Text = boost::optional<std::string>;

    // The outer message's estimated inner size never passes this, unless one inner message does.
    static constexpr std::uint32_t st_recordLimit = 35000;

    GroupSyncSender(core::Core& core, core::Profile& profile, orv::io::Clock clock);

    // Stores (unless SendOnly) and, with transmit, sends to `to`. False when nothing was stored, or
    // when the records were stored but could not be handed to the transport.
    bool processRecords(std::uint32_t groupId, Names const& tableNames, Records& records, Names const& createTables,
                        RecordOperation::Type opType, bool transmit, utils::PinSet const& to,
                        Text const& subtype = boost::none, Text const& extra = boost::none);
    // Destinations: every member but the own PIN.
    bool processRecordsForGroup(std::uint32_t groupId, Names const& tableNames, Records& records,
                                Names const& createTables, RecordOperation::Type opType, bool transmit);
    bool processRecord(std::uint32_t groupId, std::string const& tableName, database::Record& record,
                       RecordOperation::Type opType, bool transmit, utils::PinSet const& to,
                       Text const& subtype = boost::none, Text const& extra = boost::none);
    bool processRecordForGroup(std::uint32_t groupId, std::string const& tableName, database::Record& record,
                               RecordOperation::Type opType, bool transmit);
    std::shared_ptr<database::DatabaseGroupTable> createTable(std::uint32_t groupId, std::string const& tableName,
                                                              bool transmit, utils::PinSet const& to);
    bool sendImtRecord(std::string const& key, data::Group const& group, utils::PinSet const& to,
                       std::string const& value);
    void sendPingMessages();
    bool sendHelloMessage(data::Group const& group, orv::pin::Pin const& pin);
    void sendGroupTables(data::Group const& group, Names const& tableNames, std::vector<int> const& modes,
                         orv::pin::Pin const& toPin, bool includeMetadata, bool createEmptyTables);
    void sendGroupTables(data::Group const& group, int adminMode, int memberInfoMode, int contentMode,
                         orv::pin::Pin const& toPin, bool includeMetadata, bool createEmptyTables);

private:
    bool prv_sendRecordMessages(data::Group const& group, Names const& tableNames, Records const& records,
                                utils::PinSet const& to, Names const& createTables, bool withHello, Text const& subtype,
                                Text const& extra);
    bool prv_sendCreateDatabaseMessage(data::Group const& group, std::string const& tableName, utils::PinSet const& to);
    bool prv_sendGroupSyncMessage(data::Group const& group, msg::tuqd::OutgoingGroupSyncMessage const& message,
                                  utils::PinSet const& to, bool isPing, Text const& subtype, Text const& extra);
    // Recipient keys and the group's signing key; false (logged by the caller) when either is missing.
    bool prv_loadKeys(std::uint32_t groupId, std::vector<database::MemberKey>& keys, std::vector<std::uint8_t>& signing,
                      bool& keysMissing);

    core::Core& m_core;
    core::Profile& m_profile;
    database::DatabaseManager& m_database;
    orv::io::Clock const m_clock;
};

}  // namespace tuq::sync

#endif
