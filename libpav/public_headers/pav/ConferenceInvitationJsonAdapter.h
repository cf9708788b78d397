// The adapter of the list "conferenceInvitation", keyed by "id".
#ifndef PAV_CONFERENCEINVITATIONJSONADAPTER_H
#define PAV_CONFERENCEINVITATIONJSONADAPTER_H

#include "pav/ConferenceInvitation.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class ConferenceInvitationJsonAdapter : public detail::RecordJsonAdapter<ConferenceInvitation> {
public:
    ConferenceInvitationJsonAdapter() : RecordJsonAdapter("id") {}
};

}  // namespace pav

#endif
