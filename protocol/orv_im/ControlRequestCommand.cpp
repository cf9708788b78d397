#include "protocol/orv_im/ControlRequestCommand.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ControlRequestCommand, ORV_IM_CONTROL_REQUEST_COMMAND)

}  // namespace orv::orv_im
