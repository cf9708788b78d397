#include "protocol/orv_im/FileSlice.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(FileSlice, ORV_IM_FILE_SLICE_FIELDS)

}  // namespace orv::orv_im
