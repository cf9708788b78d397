// Capability bits a client announces in clientCapabilities; messages print that field as a number.
#ifndef ORV_ORV_IM_CLIENTCAPABILITY_H
#define ORV_ORV_IM_CLIENTCAPABILITY_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_CLIENT_CAPABILITY(X) \
    X(RegistrationGuidSupported, 1) \
    X(ReRegistrationSuidOptional, 4)

ORV_IM_ENUM(ClientCapability, ORV_IM_CLIENT_CAPABILITY)

}  // namespace orv::orv_im

#endif
