// One piece of a file in a FileTransferBlob.
#ifndef ORV_ORV_IM_FILESLICE_H
#define ORV_ORV_IM_FILESLICE_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_FILE_SLICE_FIELDS(F)            \
    F(Required, 1, data, kind::Bytes)          \
    F(Required, 2, startIndex, kind::Uint32<>) \
    F(Required, 3, length, kind::Uint32<>)

class FileSlice final : public Tle {
    ORV_IM_RECORD(FileSlice, ORV_IM_FILE_SLICE_FIELDS)
};

}  // namespace orv::orv_im

#endif
