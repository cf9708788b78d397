// Result enumerations of the recovery and backup procedures, printed by name.
#ifndef TUQ_UTILS_RESULTS_H
#define TUQ_UTILS_RESULTS_H

#include <iosfwd>

namespace tuq::utils {

enum RecoveryResult : int {
    RecoveryOK = 1,
    FailedCandidatesOffline = 2,
    FailedNoCandidates = 3,
    FailedEmptyGroup = 4,
    FailedGeneric = 5,
    FailedCandidatesFailedToReinvite = 6,
};

enum PeerHandshakeAction : int {
    HandshakeJoinInitiated = 1,
    HandshakeProceed = 2,
    HandshakeRefused = 3,
};

enum UpdateResult : int {
    UpdateOK = 0,
    UpdateFailed = 1,
};

// Any other value as its number.
std::ostream& operator<<(std::ostream& out, RecoveryResult value);
std::ostream& operator<<(std::ostream& out, PeerHandshakeAction value);
std::ostream& operator<<(std::ostream& out, UpdateResult value);

}  // namespace tuq::utils

#endif
