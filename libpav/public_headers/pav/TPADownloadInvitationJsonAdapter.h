// The adapter of the list "tpaDownloadInvitation", keyed by "id".
#ifndef PAV_TPADOWNLOADINVITATIONJSONADAPTER_H
#define PAV_TPADOWNLOADINVITATIONJSONADAPTER_H

#include "pav/TpaDownloadInvitation.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class TPADownloadInvitationJsonAdapter : public detail::RecordJsonAdapter<TpaDownloadInvitation> {
public:
    TPADownloadInvitationJsonAdapter() : RecordJsonAdapter("id") {}
};

}  // namespace pav

#endif
