// Writing every byte to a descriptor: the platform's own, under the runtime's name.
#ifndef ORV_OS_WRITEALL_H
#define ORV_OS_WRITEALL_H

#include "platform/utility/writeAll.h"

namespace orv::os {

using wm::utility::writeAll;

}  // namespace orv::os

#endif
