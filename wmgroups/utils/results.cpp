#include "wmgroups/utils/results.h"

#include <ostream>

namespace tuq::utils {

namespace {

struct Name {
    int value;
    char const* text;
};

template <std::size_t N>
std::ostream& printName(std::ostream& out, Name const (&names)[N], int value) {
    for (Name const& name : names) {
        if (name.value == value) return out << name.text;
    }
    return out << value;
}

Name const st_recovery[] = {
    {1, "RecoveryOK"},       {2, "FailedCandidatesOffline"}, {3, "FailedNoCandidates"},
    {4, "FailedEmptyGroup"}, {5, "FailedGeneric"},           {6, "FailedCandidatesFailedToReinvite"},
};
Name const st_handshake[] = {{1, "HandshakeJoinInitiated"}, {2, "HandshakeProceed"}, {3, "HandshakeRefused"}};
Name const st_update[] = {{0, "UpdateOK"}, {1, "UpdateFailed"}};

}  // namespace

std::ostream& operator<<(std::ostream& out, RecoveryResult value) { return printName(out, st_recovery, value); }
std::ostream& operator<<(std::ostream& out, PeerHandshakeAction value) { return printName(out, st_handshake, value); }
std::ostream& operator<<(std::ostream& out, UpdateResult value) { return printName(out, st_update, value); }

}  // namespace tuq::utils
