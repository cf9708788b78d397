// The 4-byte type codes of the sub-messages, a numbering of their own.
#ifndef ORV_ORV_IM_SUBMESSAGE_H
#define ORV_ORV_IM_SUBMESSAGE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_SUB_MESSAGE(X) \
    X(AppIconRequest, 1)      \
    X(AppIconResponse, 2)

ORV_IM_ENUM(SubMessage, ORV_IM_SUB_MESSAGE)

}  // namespace orv::orv_im

#endif
