// Protocol versions a client announces: major in the high byte, minor in the low byte.
#ifndef ORV_ORV_IM_CLIENTVERSION_H
#define ORV_ORV_IM_CLIENTVERSION_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_CLIENT_VERSION(X) \
    X(Version1_0, 256)           \
    X(Version2_0, 512)           \
    X(Version2_1, 513)           \
    X(Version2_2, 514)           \
    X(Version2_5, 517)           \
    X(Version2_6, 518)           \
    X(Version6_0, 1536)          \
    X(Version6_1, 1537)          \
    X(Version7_0, 1792)          \
    X(Version10_0, 2560)

ORV_IM_ENUM(ClientVersion, ORV_IM_CLIENT_VERSION)

}  // namespace orv::orv_im

#endif
