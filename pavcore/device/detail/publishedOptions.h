// How the core opens the objects it publishes for other programs.
#ifndef PAV_DEVICE_DETAIL_PUBLISHEDOPTIONS_H
#define PAV_DEVICE_DETAIL_PUBLISHEDOPTIONS_H

#include "runtime/pps/ConnectionOptions.h"

namespace pav::device::detail {

// No delta buffer; a failure to apply the object's permissions is only logged.
orv::pps::ConnectionOptions publishedOptions();

}  // namespace pav::device::detail

#endif
