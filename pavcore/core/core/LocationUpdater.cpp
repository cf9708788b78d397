#include "pavcore/core/core/LocationUpdater.h"

namespace pav::core {

namespace {

ProfileFieldUpdater::Field const st_field{
    "pav::core::LocationUpdater",     &data::Profile::location,
    &data::Profile::Update::location, ": Failed to update the Profile location to ",
    ": Location has changed to ",     ": Could not load contact addresses; unable to send location update for the user",
};

}  // namespace

LocationUpdater::LocationUpdater(db::MasterDb& database, UiVazozizur& ui, StatusUpdateSender sender,
                                 data::Profile& profile)
    : ProfileFieldUpdater(st_field, database, ui, std::move(sender), profile) {}

}  // namespace pav::core
