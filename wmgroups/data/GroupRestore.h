// Progress of one group being restored after the phone was wiped or replaced.
#ifndef TUQ_DATA_GROUPRESTORE_H
#define TUQ_DATA_GROUPRESTORE_H

#include <cstdint>
#include <string>

namespace tuq::data {

struct GroupRestore {
    enum state : std::uint32_t {
        SharedGroupRecoveryRequestSent = 0,
        SharedGroupRecoveryResponseReceived = 1,
        NegotiatingReEntryWithDevice = 2,
        RecoveryFailedSuggestManualRetry = 3,
        RecoveryFailed = 4,
        RecoverySuccessful = 5,
    };

    std::string restoreStatusId;
    std::string groupName;
    std::string groupUniqueName;
    std::uint32_t restoreState = SharedGroupRecoveryRequestSent;
    std::uint32_t previousState = SharedGroupRecoveryRequestSent;
};

}  // namespace tuq::data

#endif
