// Root of the sub-messages carried inside a SubMessageEnvelope.
#ifndef ORV_ORV_IM_SUBMESSAGETLE_H
#define ORV_ORV_IM_SUBMESSAGETLE_H

#include <cstdint>

#include "protocol/orv_im/TaggedTle.h"

namespace orv::orv_im {

class SubMessageTle : public TaggedTle {
public:
    // The 4-byte Type of the wide TLE form.
    virtual std::uint32_t typeCode() const = 0;
};

}  // namespace orv::orv_im

#endif
