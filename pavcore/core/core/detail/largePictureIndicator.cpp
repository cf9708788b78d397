#include "pavcore/core/core/detail/largePictureIndicator.h"

#include "protocol/orv_im/FileTransferBlob.h"

namespace pav::core::detail {

boost::optional<std::int32_t> largePictureIndicator(orv::orv_im::FileTransferBlob const& blob) {
    auto const& data = blob.fileData();
    if (!data || data->size() != 1) return boost::none;
    return static_cast<std::int32_t>(static_cast<std::int8_t>((*data)[0]));
}

}  // namespace pav::core::detail
