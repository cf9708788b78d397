// Root of the messages.
#ifndef ORV_ORV_IM_MESSAGETLE_H
#define ORV_ORV_IM_MESSAGETLE_H

#include <cstdint>

#include "protocol/orv_im/TaggedTle.h"

namespace orv::orv_im {

class MessageTle : public TaggedTle {
public:
    // The narrow TLE Type that the class writes and its reader expects.
    virtual std::uint8_t typeCode() const = 0;
};

}  // namespace orv::orv_im

#endif
