// File and picture transfers in progress.
#ifndef PAV_CORE_FILETRANSFERMANAGER_H
#define PAV_CORE_FILETRANSFERMANAGER_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace pav::core {

class FileTransferManager {
public:
    // Which transfers to cancel; an empty filter matches every transfer.
    struct TransferFilter {
        // Every present criterion must hold, tested in member order. A transfer that belongs to a
        // picture transfer has a non-zero pictureRecordId; recordId matches plain file transfers only.
        bool matches(std::int64_t transferConversationId, orv::pin::Pin const& transferPin,
                     std::int64_t transferRecordId, std::int64_t transferPictureRecordId) const;

        boost::optional<std::int64_t> conversationId;
        boost::optional<orv::pin::Pin> pin;
        boost::optional<std::int64_t> recordId;
        boost::optional<std::int64_t> pictureRecordId;
    };
};

std::ostream& operator<<(std::ostream& out, FileTransferManager::TransferFilter const& filter);

}  // namespace pav::core

#endif
