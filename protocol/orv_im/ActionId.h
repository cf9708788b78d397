// What a contact-list or profile request does.
#ifndef ORV_ORV_IM_ACTIONID_H
#define ORV_ORV_IM_ACTIONID_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_ACTION_ID(X) \
    X(Add, 1)               \
    X(Update, 2)            \
    X(Remove, 3)            \
    X(Move, 4)              \
    X(Get, 5)

ORV_IM_ENUM(ActionId, ORV_IM_ACTION_ID)

}  // namespace orv::orv_im

#endif
