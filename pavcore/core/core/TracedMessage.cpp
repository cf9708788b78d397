#include "pavcore/core/core/TracedMessage.h"

#include "protocol/orv_im/BytesAsLengths.h"
#include "protocol/orv_im/FileTransferBlob.h"

#include <ostream>

namespace pav::core {

std::ostream& operator<<(std::ostream& out, TracedMessage const& traced) {
    if (!dynamic_cast<orv::orv_im::FileTransferBlob const*>(&traced.message)) return out << traced.message;
    orv::orv_im::BytesAsLengths const lengths(out);
    return out << traced.message;
}

}  // namespace pav::core
