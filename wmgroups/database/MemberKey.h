// The public keys of one group member.
#ifndef TUQ_DATABASE_MEMBERKEY_H
#define TUQ_DATABASE_MEMBERKEY_H

#include "runtime/pin/Pin.h"

#include <cstdint>
#include <vector>

namespace tuq::database {

struct MemberKey {
    orv::pin::Pin pin;
    std::vector<std::uint8_t> encryptionKey;
    std::vector<std::uint8_t> verificationKey;
};

}  // namespace tuq::database

#endif
