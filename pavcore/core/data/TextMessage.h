// A message of a conversation.
#ifndef PAV_DATA_TEXTMESSAGE_H
#define PAV_DATA_TEXTMESSAGE_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace orv::json {
class Object;
}
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class Conversation;
class Participant;
class User;

class TextMessage {
public:
    struct Type {
        enum type : std::int32_t {
            Text = 0,
            Ping = 1,
            Broadcast = 2,
            FileTransfer = 3,
            PictureTransfer = 4,
            ConfWeJoined = 5,
            ConfInvited = 6,
            ConfUserJoined = 7,
            ConfUserLeft = 8,
            ConfOutgoingInviteReq = 9,
            ConfOutgoingInviteReqDenied = 10,
            HighQualityPictureReq = 11,
            ConfIncomingInviteReq = 12,
            Location = 13,
            ContactReInvite = 14,
            CallEvent = 15,
            ChannelInvitation = 16,
        };
    };
    struct State {
        enum type : std::int32_t { Pending = 0, Failed = 1, Sending = 2, Sent = 3, Delivered = 4, Read = 5 };
    };
    using List = std::vector<std::unique_ptr<TextMessage>>;

    static std::string const listType;
    static std::size_t const maxContentCharacters = 2000;

    // Prepared once by the master database.
    static std::string const sqlLookupByPacketId;
    static std::string const sqlInsert;
    static char const* const sqlGetMessageCounts;
    static char const* const sqlSaveMessageCounts;
    static char const* const sqlCountMessage;
    static char const* const sqlSave;
    static std::string const sqlLoadAll;
    static std::string const sqlLoadPage;
    // A conversation's outbound texts Delivered before a text (@convId, @targetId), which a text
    // received from the other side marks Read: marked in one statement that returns them.
    static std::string const sqlMarkDeliveredBefore;
    // A conversation's received texts not yet Read up to a received text (@uriId, @ordinal), which a
    // read mark marks Read: marked in one statement that returns them.
    static std::string const sqlMarkUnreadUpTo;

    // A new message, inserted with the next ordinal of its conversation.
    TextMessage(db::MasterDb& database, Conversation const& conversation, Participant const& participant,
                bool isInbound, Type::type type, std::string const& content, std::int64_t foreignId,
                boost::optional<State::type> const& state = boost::none);
    static TextMessage createWithoutContent(db::MasterDb& database, Conversation const& conversation,
                                            Participant const& participant, bool isInbound, Type::type type);
    static TextMessage createChannelInvitation(db::MasterDb& database, Conversation const& conversation,
                                               Participant const& participant, bool isInbound,
                                               std::int64_t channelInvitationId, std::int32_t externalId);

    // Lookups; not_found when nothing matches.
    static TextMessage lookupById(db::MasterDb& database, std::int64_t id);
    static TextMessage lookupByPacketId(db::MasterDb& database, std::uint32_t packetId);
    static TextMessage lookupByExternalId(db::MasterDb& database, User const& user, std::int32_t externalId);
    static TextMessage lookupByConversationAndExternalId(db::MasterDb& database, std::int64_t conversationId,
                                                         std::int32_t externalId);
    static TextMessage lookupByConversationExternalId(db::MasterDb& database, std::string const& conversationExternalId,
                                                      std::int32_t externalId);
    static TextMessage lookupByOrdinal(db::MasterDb& database, Uri const& conversationUri, std::uint64_t ordinal);
    // listId: the conversation's Uri text from the request's context, when there is one.
    static TextMessage lookupByJson(db::MasterDb& database, boost::optional<std::string> const& listId,
                                    orv::json::parser::Object const& request);

    static bool loadAll(db::MasterDb& database, boost::optional<std::string> const& listId, List& messages);
    // The same with the conversation Uri of a list request's listId.
    static TextMessage lookupByJson(ListContext const& context, orv::json::parser::Object const& request);
    static bool loadAll(ListContext const& context, List& messages);
    // One page of a message list: the newest count messages whose ordinal is below beforeOrdinal
    // (the newest of all when none), oldest first. False, as loadAll, for a bad listId or a failed read.
    static bool loadPage(db::MasterDb& database, boost::optional<std::string> const& listId, std::uint32_t count,
                         boost::optional<std::uint64_t> const& beforeOrdinal, List& messages);
    static bool existsByExternalId(db::MasterDb& database, std::int64_t externalId, std::int64_t conversationId,
                                   std::int64_t participantId);
    static bool isFileTransferReferenced(db::MasterDb& database, std::int64_t id);
    static bool isPictureTransferReferenced(db::MasterDb& database, std::int64_t id);

    // Delivery states. False when the state may not move so, or the row is gone; a store that can't
    // take the change (full, failing) raises orv::db::db_error, the record unchanged either way.
    static bool isTransitionAllowed(State::type from, State::type to, bool isInbound);
    bool setState(State::type state, bool statusOnly, boost::optional<std::uint32_t> const& packetId = boost::none);
    bool setOutboundState(State::type state, bool statusOnly,
                          boost::optional<std::uint32_t> const& packetId = boost::none);
    bool markSending(boost::optional<std::uint32_t> const& packetId, bool statusOnly);
    bool setPacketId(std::uint32_t packetId);
    void save();
    static void markInboundRead(db::MasterDb& database, Uri const& conversationUri, std::uint64_t ordinal,
                                List& messages, boost::optional<std::uint32_t>& lastIndex);
    static void markOutboundRead(db::MasterDb& database, std::int64_t conversationId, std::int32_t externalId,
                                 List& messages);
    static bool loadPendingOutbound(db::MasterDb& database, List& messages);
    // Outbound Text and Ping messages whose delivery is not known: Pending (with or without a packet
    // id), Sending or Sent; in the order they were stored.
    static bool loadUndeliveredOutbound(db::MasterDb& database, List& messages);
    static std::uint64_t newMessageCount(db::MasterDb& database);

    void writeJson(orv::json::Object& element) const;

    TextMessage(TextMessage&&) noexcept;
    ~TextMessage();

    db::MasterDb& database;
    std::int64_t conversationId = 0;
    boost::optional<Uri> conversationUri;
    boost::optional<std::string> conversationExternalId;
    std::int64_t id = 0;
    std::uint64_t ordinal = 0;
    std::uint32_t packetId = 0;
    std::int64_t participantId = 0;
    Uri senderUri;
    std::string senderDisplayName;
    bool isInbound = false;
    Type::type type = Type::Text;
    State::type state = State::Pending;
    std::uint32_t timestamp = 0;
    std::string content;
    boost::optional<std::int32_t> externalId;
    boost::optional<std::int64_t> fileTransferId;
    boost::optional<std::int64_t> pictureTransferId;
    boost::optional<std::int64_t> confInviteRequestId;
    boost::optional<std::int64_t> locationId;
    boost::optional<std::int64_t> callEventId;
    bool fullJson = true;
    List removedMessages;
    boost::optional<std::int64_t> channelInvitationId;

private:
    explicit TextMessage(db::MasterDb& database);
    TextMessage(db::MasterDb& database, Conversation const& conversation, Participant const& participant,
                bool isInbound, Type::type type);
    // A row of the reference queries: the record's columns, then its conversation's ConversationId
    // (not_found when null), UriId and ExternalId.
    static std::unique_ptr<TextMessage> prv_fromRow(db::MasterDb& database, orv::db::Executor& row);
    void prv_readRow(orv::db::Executor& row);
    // A row of the list queries: the record's columns, then its conversation's UriId and ExternalId.
    static std::unique_ptr<TextMessage> prv_fromListRow(db::MasterDb& database, orv::db::Executor& row);
    void prv_readConversationReference(orv::db::Executor& row);
    void prv_loadConversationReference(std::int64_t id, std::string const& externalId);
    void prv_insert();
    // The texts a mark (sqlMarkUnreadUpTo, sqlMarkDeliveredBefore) made Read, from the rows it
    // returned, as setState(Read, status only) leaves them, in the order they were stored: their
    // senders and conversation read once, their content left out (what the UI is told of them is
    // their state).
    static void prv_readMarked(db::MasterDb& database, orv::db::Executor& rows, List& messages);
    // Counts the message in its conversation and takes the next ordinal; false when it is full.
    bool prv_countBelowLimit();
    void prv_insertRow();
};

std::ostream& operator<<(std::ostream& out, TextMessage const& message);
std::ostream& operator<<(std::ostream& out, TextMessage::Type::type type);
std::ostream& operator<<(std::ostream& out, TextMessage::State::type state);

}  // namespace pav::data

#endif
