// Follows the phone's time zone into the profile's time zone; see ProfileFieldUpdater.
#ifndef PAV_CORE_TIMEZONEUPDATER_H
#define PAV_CORE_TIMEZONEUPDATER_H

#include "pavcore/core/core/ProfileFieldUpdater.h"

namespace pav::core {

class TimeZoneUpdater : public ProfileFieldUpdater {
public:
    TimeZoneUpdater(db::MasterDb& database, UiVazozizur& ui, StatusUpdateSender sender, data::Profile& profile);
};

}  // namespace pav::core

#endif
