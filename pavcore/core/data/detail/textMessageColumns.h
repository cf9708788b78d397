// The stored attributes of a text message, written once: X(Column, member). Column is the column
// of TextMessages, member the TextMessage member and, after "@", its parameter. A row reads
// TextMessageId, these in order, then the sender's UserId and DisplayName.
#ifndef PAV_DATA_DETAIL_TEXTMESSAGECOLUMNS_H
#define PAV_DATA_DETAIL_TEXTMESSAGECOLUMNS_H

#include <string>

#define PAV_TEXT_MESSAGE_COLUMNS(X)             \
    X(Ordinal, ordinal)                         \
    X(PacketId, packetId)                       \
    X(ConversationId, conversationId)           \
    X(ParticipantId, participantId)             \
    X(Type, type)                               \
    X(IsInbound, isInbound)                     \
    X(State, state)                             \
    X(Timestamp, timestamp)                     \
    X(Content, content)                         \
    X(ExternalId, externalId)                   \
    X(FileTransferId, fileTransferId)           \
    X(PictureTransferId, pictureTransferId)     \
    X(ConfInviteRequestId, confInviteRequestId) \
    X(LocationId, locationId)                   \
    X(CallEventId, callEventId)                 \
    X(ChannelInvitationId, channelInvitationId)

namespace pav::data::detail::textMessage {

// "select TM.TextMessageId, TM.<each column>, U.UserId, U.DisplayName\n".
inline std::string const& columns() {
    static std::string const sql = [] {
        std::string text = "select TM.TextMessageId";
#define PAV_TEXT_MESSAGE_SELECT(Column, member) text += ", TM." #Column;
        PAV_TEXT_MESSAGE_COLUMNS(PAV_TEXT_MESSAGE_SELECT)
#undef PAV_TEXT_MESSAGE_SELECT
        return text + ", U.UserId, U.DisplayName\n";
    }();
    return sql;
}

// The columns from the messages joined with their senders; a condition or further joins follow.
inline std::string const& query() {
    static std::string const sql = columns() +
                                   "from TextMessages TM\n"
                                   "  join Participants P on TM.ParticipantId = P.ParticipantId\n"
                                   "  join Users U on P.UserId = U.UserId\n";
    return sql;
}

// The columns, the conversation's UriId and ExternalId, from the messages joined with their senders
// and conversations; a condition follows.
inline std::string const& listQuery() {
    static std::string const sql = columns().substr(0, columns().size() - 1) +
                                   ", C.UriId, C.ExternalId\n"
                                   "from TextMessages TM\n"
                                   "  join Participants P on TM.ParticipantId = P.ParticipantId\n"
                                   "  join Users U on P.UserId = U.UserId\n"
                                   "  join Conversations C on TM.ConversationId = C.ConversationId\n";
    return sql;
}

// The columns, then the conversation's ConversationId (null when it is missing), UriId and
// ExternalId, from the messages joined with their senders; further joins or a condition follow.
inline std::string const& referenceColumns() {
    static std::string const sql =
        columns().substr(0, columns().size() - 1) + ", C.ConversationId, C.UriId, C.ExternalId\n";
    return sql;
}

// The joins of referenceColumns() after "from TextMessages TM".
inline char const* referenceJoins() {
    return "  join Participants P on TM.ParticipantId = P.ParticipantId\n"
           "  join Users U on P.UserId = U.UserId\n"
           "  left join Conversations C on TM.ConversationId = C.ConversationId\n";
}

inline std::string const& referenceQuery() {
    static std::string const sql = referenceColumns() + "from TextMessages TM\n" + referenceJoins();
    return sql;
}

// The same, the messages read through that index: a partial index of the few a statement wants,
// which the planner would not choose from statistics that average over all conversations.
inline std::string referenceQueryIndexedBy(char const* index) {
    return referenceColumns() + "from TextMessages TM indexed by " + index + "\n" + referenceJoins();
}

// "returning TextMessageId, <each column>\n" with an empty Content: what an update returns of the
// rows it marks, whose content its caller does not read.
inline std::string const& returnedWithoutContent() {
    static std::string const sql = [] {
        std::string text = "returning TextMessageId";
#define PAV_TEXT_MESSAGE_RETURN(Column, member) \
    text += std::string(", ") + (#Column == std::string("Content") ? "''" : #Column);
        PAV_TEXT_MESSAGE_COLUMNS(PAV_TEXT_MESSAGE_RETURN)
#undef PAV_TEXT_MESSAGE_RETURN
        return text + "\n";
    }();
    return sql;
}

// "insert into TextMessages (TextMessageId, <each column>) values (null, @<each member>);".
inline std::string insert() {
    std::string columns = "TextMessageId";
    std::string values = "null";
#define PAV_TEXT_MESSAGE_INSERT(Column, member) \
    columns += ", " #Column;                    \
    values += ", @" #member;
    PAV_TEXT_MESSAGE_COLUMNS(PAV_TEXT_MESSAGE_INSERT)
#undef PAV_TEXT_MESSAGE_INSERT
    return "insert into TextMessages (" + columns + ") values (" + values + ");";
}

}  // namespace pav::data::detail::textMessage

#endif
