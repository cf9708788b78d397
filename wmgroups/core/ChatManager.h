// The group chats: conversations with their lifetime setting, their messages in the "IM:" tables,
// clearing and deleting, and the "groupConversation" and "groupMessage" lists of the UI. Every
// write goes through the group sync sender; received records arrive from the sync receiver.
#ifndef TUQ_CORE_CHATMANAGER_H
#define TUQ_CORE_CHATMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/io/UniqueTimes.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/core/MessageRefusals.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/sync/RecordOperation.h"
#include "wmgroups/utils/PinSet.h"
#include "wmgroups/utils/TaskSchedule.h"

#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io
namespace tuq::data {
class Group;
class GroupConversation;
class GroupMessage;
}  // namespace tuq::data
namespace tuq::metrics {
class Emitter;
}
namespace tuq::qmt {
class PersistedQMTConnection;
}

namespace tuq::core {

class Core;
class GroupManager;
struct Profile;

class ChatManager {
public:
    // Puts a timer on the loop; tests fire the tasks themselves.
    using Schedule = utils::TaskSchedule;
    using ConversationPtr = std::unique_ptr<data::GroupConversation>;
    using Conversations = std::vector<ConversationPtr>;
    using Messages = std::vector<std::unique_ptr<data::GroupMessage>>;

    static std::string const st_sortTimerName;

    // metrics may be null; schedule defaults to the loop's.
    ChatManager(orv::io::AsyncLoop& loop, Core& core, Profile& profile, metrics::Emitter* metrics, orv::io::Clock clock,
                Schedule schedule = Schedule());
    ~ChatManager();
    ChatManager(ChatManager const&) = delete;
    ChatManager& operator=(ChatManager const&) = delete;

    ConversationPtr getConversation(std::uint32_t groupId, std::string const& conversationId,
                                    boost::optional<bool> canDelete);
    ConversationPtr getConversationByUri(std::string const& uri);
    bool listConversations(std::uint32_t groupId, Conversations& out);
    bool listMessages(data::GroupConversation& conversation, Messages& out);
    bool loadMessagesForConversation(std::uint32_t groupId, std::string const& conversationId, Messages& out);

    bool createConversation(std::string const& groupUri, std::string const& name, RequestContext const& context,
                            bool sendToMembers);
    bool sendChatMessage(std::string const& uri, std::string const& text, RequestContext const& context);
    bool editGroupConverationOptions(data::GroupConversation& conversation, unsigned index, bool transmit);
    bool handleEditConversationOptionsRequest(std::string const& uri, unsigned index, RequestContext const& context);
    bool deleteConversation(data::GroupConversation& conversation, data::Group const& group, bool writeEpoch,
                            RequestContext const& context, boost::optional<database::Record> const& epochRecord);
    bool handleDeleteConversationRequest(std::string const& uri, RequestContext const& context);
    bool handleClearConversationRequest(std::string const& uri, RequestContext const& context);
    // Despite its name it clears the conversation named by "convID=" in the sync id.
    void handleDeleteConversationRequestFromUib(std::string const& syncId);

    // From the sync receiver.
    bool handleIncomingChatMessage(database::Record const& record, std::string const& tableName, std::uint32_t groupId,
                                   sync::RecordOperation::Type tableOperation);
    bool handleIncomingConversationCreated(orv::pin::Pin const& authorPin, std::string const& tableName,
                                           std::uint32_t groupId);
    bool handleIncomingEditConversationOptionsMessage(database::Record const& record, std::string const& tableName,
                                                      std::uint32_t groupId);
    bool handleIncomingDeleteConversationMessage(database::Record const& record, std::string const& tableName,
                                                 std::uint32_t groupId);

    // Own texts are marked delivered once their datagram has reached every member it went to.
    void listenToGroupTransport(qmt::PersistedQMTConnection& groupTransport);

    GroupManager& getGroupManager();
    // Stored in the chat's table only (debug command "msg-add").
    bool storeMessageLocally(data::GroupConversation const& conversation, data::GroupMessage const& message);

    // message time + lifetime without wrapping.
    static std::uint64_t expiryTime(std::uint64_t time, std::uint64_t lifetime);

    // The conversations waiting for the sort timer (for tests).
    std::size_t staleConversations() const { return m_stale.size(); }

private:
    // (group id, conversation id); group id all bits set and an empty id when the URI has no "-".
    static std::pair<std::uint32_t, std::string> prv_parseConversationUri(std::string const& uri);

    // Strips "IM:" or "~Metadata:IM:"; other names unchanged.
    static std::string prv_conversationIdFromTableName(std::string const& tableName);
    struct StaleConversation {
        std::uint32_t groupId;
        std::string uri;
        std::string conversationId;
    };

    ConversationPtr prv_makeConversation(std::uint32_t groupId, std::string const& conversationId, bool canDelete);
    ConversationPtr prv_createConversation(std::string const& groupUri, std::string const& name, bool sendToMembers);
    void prv_loadLatestMsg(std::uint32_t groupId, std::uint32_t tableId, data::GroupConversation& conversation);
    // The stored text by the PIN that wrote it: the user's own when that is this phone's PIN or a
    // former one of the user's, then shown as sent from this phone. Raises utils::data_error.
    data::GroupMessage prv_message(database::Record const& record, orv::pin::Pin const& writer) const;
    bool prv_clearConversation(data::GroupConversation& conversation);
    bool prv_finishClearingConversation(data::GroupConversation& conversation);
    ConversationPtr prv_clearConversationByUri(std::string const& uri);
    void prv_refreshStaleConversations();
    void prv_sendGroupMessageListAll(std::uint32_t groupId, std::string const& uri, std::string const& conversationId);
    bool prv_storeRecord(std::uint32_t groupId, std::string const& tableName, database::Record& record,
                         sync::RecordOperation::Type operation, bool transmit, utils::PinSet const& to);
    // What names an own text for its delivery: group id, "|", message id, "|", conversation id.
    static std::string prv_textKey(std::uint32_t groupId, std::string const& messageId,
                                   std::string const& conversationId);
    // False when the store refused the mark.
    bool prv_textDelivered(boost::optional<std::string> const& key);
    // Own messages marked delivered in the conversation's local table get their flag.
    void prv_readDeliveredMarks(data::GroupConversation const& conversation, Messages& messages);
    bool prv_isAdmin(std::uint32_t groupId);
    // The conversation that is left alone in its group loses its delete right.
    void prv_fixLastConversation(data::Group const& group);
    bool prv_sendConversation(int kind, data::GroupConversation const& conversation, std::string const& listId,
                              RequestContext const& context);
    bool prv_sendMessages(int kind, Messages const& messages, std::string const& listId, RequestContext const& context);
    void prv_emitChatEvent(int kind, orv::pin::Pin const& sender, std::uint32_t groupId, std::string const& groupName,
                           std::string const& chat, boost::optional<std::string> const& text);

    Core& m_core;
    Profile& m_profile;
    metrics::Emitter* m_metrics;
    orv::io::Clock const m_clock;
    Schedule m_schedule;
    boost::shared_ptr<orv::io::TimerTask> m_sortTimer;
    std::vector<StaleConversation> m_stale;
    // A record's key is its time and its sender's PIN: the user's own messages take each its own
    // millisecond, however fast they come.
    orv::io::UniqueTimes m_ownMessageTimes{m_clock};
    MessageRefusals m_refusals;
};

}  // namespace tuq::core

#endif
