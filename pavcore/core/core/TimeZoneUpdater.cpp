#include "pavcore/core/core/TimeZoneUpdater.h"

namespace pav::core {

namespace {

ProfileFieldUpdater::Field const st_field{
    "pav::core::TimeZoneUpdater",
    &data::Profile::timezone,
    &data::Profile::Update::timezone,
    ": Failed to update the Profile time zone to ",
    ": Time zone has changed to ",
    ": Could not load contact addresses; unable to send time zone update for the user",
};

}  // namespace

TimeZoneUpdater::TimeZoneUpdater(db::MasterDb& database, UiVazozizur& ui, StatusUpdateSender sender,
                                 data::Profile& profile)
    : ProfileFieldUpdater(st_field, database, ui, std::move(sender), profile) {}

}  // namespace pav::core
