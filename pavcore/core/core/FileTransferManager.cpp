#include "pavcore/core/core/FileTransferManager.h"

#include <ostream>

namespace pav::core {

bool FileTransferManager::TransferFilter::matches(std::int64_t transferConversationId, orv::pin::Pin const& transferPin,
                                                  std::int64_t transferRecordId,
                                                  std::int64_t transferPictureRecordId) const {
    if (conversationId && *conversationId != transferConversationId) return false;
    if (pin && pin->text() != transferPin.text()) return false;
    if (recordId && (transferPictureRecordId != 0 || transferRecordId != *recordId)) return false;
    if (pictureRecordId) {
        if (transferPictureRecordId != *pictureRecordId) return false;
        if (*pictureRecordId == 0 && transferRecordId != 0) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, FileTransferManager::TransferFilter const& filter) {
    out << "[";
    char const* separator = "";
    auto put = [&](char const* label, auto const& value) {
        if (!value) return;
        out << separator << label << *value;
        separator = " ";
    };
    put("conversationId=", filter.conversationId);
    put("pin=", filter.pin);
    put("recordId=", filter.recordId);
    put("pictureRecordId=", filter.pictureRecordId);
    if (!*separator) out << "any";
    return out << "]";
}

}  // namespace pav::core
