#include "pavcore/core/data/TextMessage.h"

namespace pav::data {

char const* const TextMessage::sqlLookupByPacketId =
    "select TM.TextMessageId, TM.Ordinal, TM.PacketId, TM.ConversationId, TM.ParticipantId, TM.Type,\n"
    "  TM.IsInbound, TM.State, TM.Timestamp, TM.Content, TM.ExternalId, TM.FileTransferId,\n"
    "  TM.PictureTransferId, TM.ConfInviteRequestId, TM.LocationId, TM.CallEventId, TM.ChannelInvitationId,\n"
    "  U.UserId, U.DisplayName\n"
    "from TextMessages TM\n"
    "  join Participants P on TM.ParticipantId = P.ParticipantId\n"
    "  join Users U on P.UserId = U.UserId\n"
    "where @packetId != 0 and TM.PacketId = @packetId;";

char const* const TextMessage::sqlInsert =
    "insert into TextMessages (TextMessageId, Ordinal, PacketId, ConversationId, ParticipantId, Type,\n"
    "  IsInbound, State, Timestamp, Content, ExternalId, FileTransferId, PictureTransferId,\n"
    "  ConfInviteRequestId, LocationId, CallEventId, ChannelInvitationId)\n"
    "values (null, @ordinal, @packetId, @conversationId, @participantId, @type,\n"
    "  @isInbound, @state, @timestamp, @content, @externalId, @fileTransferId, @pictureTransferId,\n"
    "  @confInviteRequestId, @locationId, @callEventId, @channelInvitationId);";

char const* const TextMessage::sqlGetMessageCounts =
    "select MessageCount, MessageOrdinal from Conversations where ConversationId = @id;";

char const* const TextMessage::sqlSaveMessageCounts =
    "update Conversations set MessageCount = @count, MessageOrdinal = @ordinal, MessageTimestamp = @timestamp\n"
    "where ConversationId = @convId;";

char const* const TextMessage::sqlSave =
    "update TextMessages set PacketId = @packetId, State = @state where TextMessageId = @id;";

}  // namespace pav::data
