#include "pavcore/core/data/User.h"

namespace pav::data {

// The user columns of the lookups; a channel's user shows the channel's current name.
#define PAV_USER_LOOKUP_SELECT                                                                             \
    "select U.UserId, U.RegIdIdent, U.WmidEcoIdIdent, U.EmailIdent, U.NfcCookieIdent, U.ChannelIdIdent,\n" \
    "  U.ClientVersion,\n"                                                                                 \
    "  case when U.ChannelIdIdent is not null then coalesce(CH.DisplayName, '') else U.DisplayName end,\n" \
    "  U.Nickname, U.EmailAddress, U.Jid, U.IsIgnored, C.ContactId, min(UP.Pin), count(UP.Pin)\n"          \
    "from Users U\n"                                                                                       \
    "  left join Contacts C on C.UserId = U.UserId\n"                                                      \
    "  left join UserPins UP on UP.UserId = U.UserId\n"                                                    \
    "  left join Channels CH on U.ChannelIdIdent = CH.ChannelId\n"

#define PAV_USER_IDENTS_MATCH                                       \
    "  (@wmidEcoId is null or U.WmidEcoIdIdent = @wmidEcoId)\n"     \
    "  and (@email is null or U.EmailIdent = @email)\n"             \
    "  and (@nfcCookie is null or U.NfcCookieIdent = @nfcCookie)\n" \
    "  and (@channelId is null or U.ChannelIdIdent = @channelId)\n"

char const* const User::sqlLookupByRegId =
    PAV_USER_LOOKUP_SELECT "where U.RegIdIdent = @regId and\n" PAV_USER_IDENTS_MATCH "group by U.UserId;";

char const* const User::sqlLookupByIdents = PAV_USER_LOOKUP_SELECT "where\n" PAV_USER_IDENTS_MATCH "group by U.UserId;";

char const* const User::sqlLookupById = PAV_USER_LOOKUP_SELECT
    "where U.UserId = @id\n"
    "group by U.UserId;";

char const* const User::sqlLookupByPin = "select   UserId from   UserPins where   Pin = @pin;";

char const* const User::sqlLoadAllContacts =
    "select U.UserId, U.RegIdIdent, U.WmidEcoIdIdent, U.EmailIdent, U.NfcCookieIdent, U.ChannelIdIdent,\n"
    "  U.ClientVersion, U.DisplayName, U.Nickname, U.EmailAddress, U.Jid, U.IsIgnored, C.ContactId,\n"
    "  min(UP.Pin), count(UP.Pin),\n"
    "  C.PersonalMessage, C.PersonalMessagePcid, C.PersonalMessageTimestamp, C.NowPlayingMessage, C.AvatarHash,\n"
    "  C.IsAvatarDirty, C.CurrentStatus, C.IsStatusBusy, C.BlockRecentUpdates, C.Location, C.Timezone\n"
    "from Users U\n"
    "  join Contacts C on C.UserId = U.UserId\n"
    "  left join UserPins UP on UP.UserId = U.UserId\n"
    "group by U.UserId\n"
    "order by U.UserId;";

char const* const User::sqlLoadContactApps =
    "select C.UserId, A.Pcid\n"
    "from ContactApps CA\n"
    "  join Apps A on A.AppId = CA.AppId\n"
    "  join Contacts C on C.ContactId = CA.ContactId\n"
    "order by C.UserId;";

char const* const User::sqlLoadPins = "select Pin from UserPins where UserId = @userId;";

char const* const User::sqlIsReferenced =
    "select 1 where\n"
    "  exists (select 1 from Users where UserId = @id and IsIgnored = 1)\n"
    "  or exists (select 1 from Invitations where UserId = @id)\n"
    "  or exists (select 1 from Contacts where UserId = @id)\n"
    "  or exists (select 1 from Participants where UserId = @id)\n"
    "  or exists (select 1 from FileTransfers where UserId = @id)\n"
    "  or exists (select 1 from ConfInviteRequests where InvitedUserId = @id);";

#undef PAV_USER_LOOKUP_SELECT
#undef PAV_USER_IDENTS_MATCH

}  // namespace pav::data
