// Outcome of the recovery of one shared group; success is 1.
#ifndef ORV_ORV_IM_SHAREDGROUPRECOVERYRESULT_H
#define ORV_ORV_IM_SHAREDGROUPRECOVERYRESULT_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_RECOVERY_RESULT(X) \
    X(Ok, 1)                                   \
    X(FailedCandidatesOffline, 2)              \
    X(FailedNoCandidates, 3)                   \
    X(FailedEmptyGroup, 4)                     \
    X(FailedGeneric, 5)                        \
    X(FailedAllCandidatesFailedToReinvite, 6)  \
    X(FailedTryAgain, 7)

ORV_IM_ENUM(SharedGroupRecoveryResult, ORV_IM_SHARED_GROUP_RECOVERY_RESULT)

}  // namespace orv::orv_im

#endif
