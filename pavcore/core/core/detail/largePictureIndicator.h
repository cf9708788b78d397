// The large-picture indicator a transfer blob carries as its one byte of file data.
#ifndef PAV_CORE_DETAIL_LARGEPICTUREINDICATOR_H
#define PAV_CORE_DETAIL_LARGEPICTUREINDICATOR_H

#include <boost/optional/optional.hpp>

#include <cstdint>

namespace orv::orv_im {
class FileTransferBlob;
}

namespace pav::core::detail {

// Present only for exactly one byte of file data, read as a signed byte: 1 NoLarger,
// 2 LargerOffered, 3 RequestLarge, 4 LargeAccepted, 5 LargeDeclined.
boost::optional<std::int32_t> largePictureIndicator(orv::orv_im::FileTransferBlob const& blob);

}  // namespace pav::core::detail

#endif
