// How a contact or a group member was invited.
#ifndef ORV_ORV_IM_INVITEMETHOD_H
#define ORV_ORV_IM_INVITEMETHOD_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_INVITE_METHOD(X) \
    X(Pin, 1)                   \
    X(Barcode, 2)               \
    X(Email, 3)                 \
    X(Nfc, 4)

ORV_IM_ENUM(InviteMethod, ORV_IM_INVITE_METHOD)

}  // namespace orv::orv_im

#endif
