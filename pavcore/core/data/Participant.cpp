#include "pavcore/core/data/Participant.h"

namespace pav::data {

#define PAV_PARTICIPANT_SELECT \
    "select P.ParticipantId, P.UserId, P.ConversationId, P.IsActive, P.IsInitial, P.Timestamp\n" \
    "from Participants P\n"

char const* const Participant::sqlLookupById =
    PAV_PARTICIPANT_SELECT
    "where P.ParticipantId = @id;";

char const* const Participant::sqlLookupByUser =
    PAV_PARTICIPANT_SELECT
    "where P.ConversationId = @convId and P.UserId = @userId;";

// A PIN that no user holds makes the comparison null and leaves every row out.
char const* const Participant::sqlLoadAll =
    PAV_PARTICIPANT_SELECT
    "where P.ConversationId = @convId and P.UserId != 0 and P.IsActive = 1\n"
    "  and (@omitPin is null or P.UserId != (select UP.UserId from UserPins UP where UP.Pin = @omitPin))\n"
    "order by P.ParticipantId asc;";

char const* const Participant::sqlLoadAllInitial =
    PAV_PARTICIPANT_SELECT
    "where P.ConversationId = @convId and P.IsInitial = 1 and P.UserId != 0\n"
    "order by P.ParticipantId asc;";

char const* const Participant::sqlEnforceMax = "select count(*) from Participants where ConversationId = @id;";

#undef PAV_PARTICIPANT_SELECT

}  // namespace pav::data
