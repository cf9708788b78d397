#include "pavcore/device/detail/publishedOptions.h"

namespace pav::device::detail {

orv::pps::ConnectionOptions publishedOptions() {
    orv::pps::ConnectionOptions options;
    options.deltaBufferSize = 0;
    options.ignorePermissionErrors = true;
    return options;
}

}  // namespace pav::device::detail
