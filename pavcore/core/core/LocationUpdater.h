// Follows the phone's country code into the profile's location; see ProfileFieldUpdater.
#ifndef PAV_CORE_LOCATIONUPDATER_H
#define PAV_CORE_LOCATIONUPDATER_H

#include "pavcore/core/core/ProfileFieldUpdater.h"

namespace pav::core {

class LocationUpdater : public ProfileFieldUpdater {
public:
    LocationUpdater(db::MasterDb& database, UiVazozizur& ui, StatusUpdateSender sender, data::Profile& profile);
};

}  // namespace pav::core

#endif
