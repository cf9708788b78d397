// The adapter of the list "profileBox", keyed by "boxId".
#ifndef PAV_PROFILEBOXJSONADAPTER_H
#define PAV_PROFILEBOXJSONADAPTER_H

#include "pav/ProfileBox.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class ProfileBoxJsonAdapter : public detail::RecordJsonAdapter<ProfileBox> {
public:
    ProfileBoxJsonAdapter() : RecordJsonAdapter("boxId") {}
};

}  // namespace pav

#endif
