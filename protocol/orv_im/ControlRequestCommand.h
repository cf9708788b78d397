// Commands of the server for one application of the platform.
#ifndef ORV_ORV_IM_CONTROLREQUESTCOMMAND_H
#define ORV_ORV_IM_CONTROLREQUESTCOMMAND_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_CONTROL_REQUEST_COMMAND(X) X(Block, 1) X(Unblock, 2)

ORV_IM_ENUM(ControlRequestCommand, ORV_IM_CONTROL_REQUEST_COMMAND)

}  // namespace orv::orv_im

#endif
