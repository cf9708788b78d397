// Faults the tests plant in a run's stores once its phones stopped and before the run reads them,
// each where the run's own figures must catch it: a text lost or doubled at a receiver, a group text
// stored out of its order, a text at a phone it was not sent to, two different keys for one pair of
// contacts, a direct text left not Delivered or a group message left unsent at its sender, a store
// that can't be read.
#ifndef PAV_TESTING_SIM_PLANT_H
#define PAV_TESTING_SIM_PLANT_H

#include "testing/sim/Outcome.h"

#include <string>
#include <vector>

namespace pav::testing::sim {

enum class Fault { Lost, Doubled, Reordered, Misplaced, Keys, Sending, Unsent, Unreadable };
// "lost", "doubled", "reordered", "misplaced", "keys", "sending", "unsent", "unreadable".
std::vector<std::pair<Fault, char const*>> const& faultNames();

// Plants the fault in the first phone's stores it fits; what it did ("lost: s3r7n12 at P7"), or
// throws std::runtime_error when no store fits it.
std::string plant(Fault fault, Plan const& plan, std::vector<Outcome::Stores> const& phones);

}  // namespace pav::testing::sim

#endif
