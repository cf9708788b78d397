// The names the file transfer manager's source files share: the class name its log lines start
// with, the message and record types, the kinds of an incoming transfer and the separator of a
// description from a large-picture URI.
#ifndef PAV_CORE_DETAIL_TRANSFERNAMES_H
#define PAV_CORE_DETAIL_TRANSFERNAMES_H

#include "pavcore/core/data/FileTransfer.h"
#include "protocol/orv_im/FileTransferBlob.h"

#include <cstdint>
#include <string>

namespace pav::core::detail::transfer {

inline constexpr char const* className = "pav::core::FileTransferManager";
using Type = orv::orv_im::FileTransferType;
using Blob = orv::orv_im::FileTransferBlob;
using State = data::FileTransfer::State;
using Reason = data::FileTransfer::AbortReason;

// What an IncomingFile is (its kind()).
using Kind = std::uint32_t;
inline constexpr Kind Plain = 0, ChunkedPicture = 1, RequestedLargePicture = 2, StoredDatagram = 3;

// U+200B in UTF-8.
inline std::string const zeroWidthSpace = "\xE2\x80\x8B";

}  // namespace pav::core::detail::transfer

#endif
