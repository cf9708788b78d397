// The adapter of the list "groupPicture", keyed by "uri" in lower case; it writes no keys.
#ifndef PAV_GROUPPICTUREJSONADAPTER_H
#define PAV_GROUPPICTUREJSONADAPTER_H

#include "pav/GroupPicture.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupPictureJsonAdapter : public detail::RecordJsonAdapter<GroupPicture> {
public:
    GroupPictureJsonAdapter() : RecordJsonAdapter("uri", true, "", false) {}
};

}  // namespace pav

#endif
