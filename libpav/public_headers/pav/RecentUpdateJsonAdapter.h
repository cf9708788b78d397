// The adapter of the list "recentUpdate", keyed by "id". A change request carries the id and the
// members that differ.
#ifndef PAV_RECENTUPDATEJSONADAPTER_H
#define PAV_RECENTUPDATEJSONADAPTER_H

#include "pav/RecentUpdate.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class RecentUpdateJsonAdapter : public detail::RecordJsonAdapter<RecentUpdate> {
public:
    RecentUpdateJsonAdapter() : RecordJsonAdapter("id") {}

    void changesToJson(const RecentUpdate& current, const RecentUpdate& changed, const Writer& array) const override;
};

}  // namespace pav

#endif
