// Applies the group sync messages of other members: queues their inner messages, applies at most
// five per turn of the loop, merges each record into its table by time (newer wins, a tie keeps the
// stored one, chat messages are never deleted by a peer) and hands each change to the handler of
// its table prefix. Answers a member's first Hello with the own records and announces new members.
#ifndef TUQ_SYNC_GROUPSYNCRECEIVER_H
#define TUQ_SYNC_GROUPSYNCRECEIVER_H

#include "runtime/os/Permissions.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/sync/RecordOperation.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io
namespace tuq::core {
class Core;
struct Profile;
}  // namespace tuq::core
namespace tuq::data {
class Group;
struct GroupMember;
}  // namespace tuq::data
namespace tuq::database {
class DatabaseManager;
}
namespace tuq::msg {
class IncomingMessage;
}
namespace tuq::msg::tuqd {
class IncomingGroupSyncMessage;
class IncomingRecordMessage;
class IncomingCreateDatabaseMessage;
}  // namespace tuq::msg::tuqd

namespace tuq::sync {

class GroupSyncReceiver {
public:
    using Handler = std::function<bool(std::string const& table, database::Record& record, std::uint32_t groupId,
                                       RecordOperation::Type recordOp, RecordOperation::Type tableOp)>;

    static constexpr unsigned st_messagesPerSpin = 5;

    GroupSyncReceiver(orv::io::AsyncLoop& loop, core::Core& core, core::Profile& profile, std::string avatarDirectory,
                      orv::os::Permissions avatarDirectoryMode);
    ~GroupSyncReceiver();

    void onMessageReceived(std::shared_ptr<msg::tuqd::IncomingGroupSyncMessage> const& message);
    void announceNewMember(data::Group const& group, data::GroupMember const& member, bool withUpdate,
                           std::uint64_t time);

    std::size_t queued() const { return m_queue.size(); }

private:
    struct Entry {
        orv::pin::Pin sender;
        std::uint32_t groupId;
        std::shared_ptr<msg::IncomingMessage> message;
    };

    void prv_processMessages();
    void prv_resumeIncomingMessages();
    void prv_handleRecordMessage(msg::tuqd::IncomingRecordMessage const& message, std::uint32_t groupId,
                                 orv::pin::Pin const& sender);
    bool prv_processRecord(std::uint32_t groupId, std::string const& tableName, database::Record& record,
                           RecordOperation::Type& recordOp, RecordOperation::Type& tableOp);
    bool prv_handleCreateDatabaseMessage(msg::tuqd::IncomingCreateDatabaseMessage const& message, std::uint32_t groupId,
                                         orv::pin::Pin const& sender);
    bool prv_handleHelloMessage(std::uint32_t groupId, orv::pin::Pin const& sender);

    bool prv_handleAdminMessage(std::string const& table, database::Record& record, std::uint32_t groupId,
                                RecordOperation::Type recordOp);
    bool prv_handleGroupMembersMessage(std::string const& table, database::Record& record, std::uint32_t groupId,
                                       RecordOperation::Type recordOp);
    bool prv_handleMembershipMessage(std::string const& table, database::Record& record, std::uint32_t groupId,
                                     RecordOperation::Type recordOp);
    bool prv_handleStatusMessageMessage(std::string const& table, database::Record& record, std::uint32_t groupId,
                                        RecordOperation::Type recordOp);
    bool prv_handleServerMessage(std::string const& table, database::Record& record, std::uint32_t groupId,
                                 RecordOperation::Type recordOp);
    bool prv_handleImtMessage(std::string const& table, database::Record& record, std::uint32_t groupId);
    // The member's contact as listChange of the contact list; false when there is none.
    // avatarTime, when given, is the time of the member's avatar file just written.
    bool prv_sendContact(orv::pin::Pin const& pin, boost::optional<std::uint64_t> avatarTime = boost::none);
    void prv_sendGroupChange(data::Group const& group);
    // Handlers of managers that are not part of this build log and fail.
    template <typename Action>
    bool prv_manager(char const* what, Action const& action);

    orv::io::AsyncLoop& m_loop;
    core::Core& m_core;
    core::Profile& m_profile;
    database::DatabaseManager& m_database;
    std::map<std::string, Handler> m_handlers;
    boost::shared_ptr<orv::io::TimerTask> m_nextChunkTask;
    std::deque<Entry> m_queue;
    unsigned m_processedThisSpin = 0;
    // The sender of the record its handler is given.
    orv::pin::Pin m_recordSender;
    std::string m_avatarDirectory;
    orv::os::Permissions m_avatarDirectoryMode;
};

}  // namespace tuq::sync

#endif
