#include "pavcore/core/data/Conversation.h"

namespace pav::data {

#define PAV_CONVERSATION_SELECT                                                                      \
    "select C.ConversationId, C.UriId, C.ExternalId, C.OwnerId, C.IsPrivate, C.InvitorId, C.ChannelId,\n" \
    "  C.Subject, C.IsSubjectDirty, C.IsConference, C.MessageCount, C.MessageOrdinal, C.Timestamp\n"   \
    "from Conversations C\n"

char const* const Conversation::sqlLookupByExternalId =
    PAV_CONVERSATION_SELECT
    "where C.ExternalId is not null and C.ExternalId = @externalId;";

char const* const Conversation::sqlLookupByUriId =
    PAV_CONVERSATION_SELECT
    "where C.UriId is not null and C.UriId = @uriId;";

char const* const Conversation::sqlLookupById =
    PAV_CONVERSATION_SELECT
    "where C.ConversationId = @id and C.UriId is not null and C.ExternalId is not null;";

char const* const Conversation::sqlLookupContactChatByUser =
    PAV_CONVERSATION_SELECT
    "  join Participants P on P.ConversationId = C.ConversationId\n"
    "where P.UserId = @userId and P.IsActive = 1 and C.IsConference = 0 and C.ChannelId is null;";

char const* const Conversation::sqlLookupChannelChatByUser =
    PAV_CONVERSATION_SELECT
    "  join Participants P on P.ConversationId = C.ConversationId\n"
    "  join Users U on U.ChannelIdIdent = C.ChannelId\n"
    "where P.UserId = @userId and P.IsActive = 1 and C.IsConference = 0 and C.ChannelId is not null;";

char const* const Conversation::sqlLookupByUserNotHidden =
    PAV_CONVERSATION_SELECT
    "  join Participants P on P.ConversationId = C.ConversationId\n"
    "where P.UserId = @userId and C.IsConference = 0 and C.UriId is not null;";

char const* const Conversation::sqlIsUserContact = "select 1 from Contacts where UserId = @userId;";

char const* const Conversation::sqlIsUserChannelOwner =
    "select 1 from Users where UserId = @userId and ChannelIdIdent is not null;";

char const* const Conversation::sqlIsFromContact = "select 1 from Contacts where UserId = @userId;";

char const* const Conversation::sqlIsChatWithAnother =
    "select 1 from Participants where ConversationId = @convId and UserId != @userId and UserId != 0;";

char const* const Conversation::sqlEnforceMax =
    "select count(*) from Conversations where UriId is not null and ExternalId is not null;";

char const* const Conversation::sqlLoadAll =
    PAV_CONVERSATION_SELECT
    "where C.UriId is not null and C.ExternalId is not null;";

char const* const Conversation::sqlSave =
    "update Conversations set UriId = @uriId, ExternalId = @externalId, OwnerId = @ownerId,\n"
    "  IsPrivate = @isPrivate, InvitorId = @invitorId, ChannelId = @channelId, Subject = @subject,\n"
    "  IsSubjectDirty = @isSubjectDirty, IsConference = @isConference\n"
    "where ConversationId = @id;";

char const* const Conversation::sqlGetCounts =
    "select MessageCount, MessageOrdinal, MessageTimestamp from Conversations where ConversationId = @id;";

#undef PAV_CONVERSATION_SELECT

}  // namespace pav::data
