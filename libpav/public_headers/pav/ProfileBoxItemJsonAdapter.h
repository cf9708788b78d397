// The adapter of the list "profileBoxItem", keyed by "itemId".
#ifndef PAV_PROFILEBOXITEMJSONADAPTER_H
#define PAV_PROFILEBOXITEMJSONADAPTER_H

#include "pav/ProfileBoxItem.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class ProfileBoxItemJsonAdapter : public detail::RecordJsonAdapter<ProfileBoxItem> {
public:
    ProfileBoxItemJsonAdapter() : RecordJsonAdapter("itemId") {}
};

}  // namespace pav

#endif
