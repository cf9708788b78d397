// The messages the manager sends to a peer: each one FileTransferBlob to the peer's PIN.
#include "pavcore/core/core/FileTransferManager.h"

#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/detail/TransferrableFile.h"
#include "pavcore/core/core/detail/transferNames.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/log/SlogHelper.h"

namespace pav::core {

using namespace detail::transfer;

std::uint32_t FileTransferManager::prv_sendBlob(Blob const& message, orv::pin::Pin const& pin) {
    QmtVazozizur::SendOutcome const outcome =
        m_qmtVazozizur.sendToContact(message, orv::orv_im::Address(pin), false, true, QmtVazozizur::Dequeue());
    if (outcome.first == QmtVazozizur::SendResult::Sent || outcome.first == QmtVazozizur::SendResult::Queued)
        return outcome.second;
    return 0;
}

void FileTransferManager::prv_respondTo(Blob const& message, orv::pin::Pin const& pin, std::uint32_t type,
                                        std::uint32_t code) {
    auto const kind = static_cast<Type::type>(type);
    ORV_LOG(5) << className << ": Responding with type=" << kind << " to pin=" << pin
               << " for fileId=" << message.fileId();
    Blob const answer(message.contentType(), 0, message.fileId(), code, kind, boost::none, boost::none, boost::none,
                      boost::none, boost::none, nullptr, message.isPrivate(), message.isChannel());
    if (prv_sendBlob(answer, pin) == 0) ORV_LOG(2) << className << ": Can't respond with type=" << kind;
}

void FileTransferManager::prv_sendError(Blob const& message, orv::pin::Pin const& pin, ErrorCode::type code) {
    ORV_LOG(4) << className << ": Sending error=" << code << " for file to pin=" << pin
               << " for fileId=" << message.fileId();
    prv_respondTo(message, pin, Type::Error, code);
}

void FileTransferManager::prv_failUnknown(Blob const& message, orv::pin::Pin const& pin) {
    ORV_LOG(4) << className << ": Received " << message.type() << " for unknown transfer from " << pin
               << " fileId=" << message.fileId() << "; failing";
    prv_sendError(message, pin, ErrorCode::Expired);
}

bool FileTransferManager::prv_respond(detail::TransferrableFile const& file, std::uint32_t type, std::uint32_t code) {
    auto const kind = static_cast<Type::type>(type);
    ORV_LOG(5) << className << ": Responding with type=" << kind << " to pin=" << file.peer()
               << " for fileId=" << file.fileId();
    Blob const answer(file.mimeType(), 0, file.fileId(), code, kind);
    if (prv_sendBlob(answer, file.peer()) != 0) return true;
    ORV_LOG(2) << className << ": Can't respond with type=" << kind;
    return false;
}

void FileTransferManager::prv_sendErrorFor(detail::TransferrableFile const& file, ErrorCode::type code) {
    ORV_LOG(4) << className << ": Sending error=" << code << " for " << file;
    Blob const answer(file.mimeType(), 0, file.fileId(), code, Type::Error);
    if (prv_sendBlob(answer, file.peer()) == 0)
        ORV_LOG(2) << className << ": Can't send error=" << code << " for " << file;
}

bool FileTransferManager::prv_respondWithIndicator(detail::TransferrableFile const& file, std::uint32_t type,
                                                   PictureIndicator::type indicator, std::uint32_t totalSize) {
    auto const kind = static_cast<Type::type>(type);
    ORV_LOG(5) << className << ": Responding with type=" << kind << " to pin=" << file.peer()
               << " for fileId=" << file.fileId() << " with indicator=" << indicator
               << " and final fileSize=" << totalSize;
    std::uint32_t const size = indicator == PictureIndicator::LargeAccepted ? totalSize : 0;
    Blob const answer(file.mimeType(), size, file.fileId(), 0, kind, boost::none,
                      std::string(1, static_cast<char>(indicator)));
    if (prv_sendBlob(answer, file.peer()) != 0) return true;
    ORV_LOG(2) << className << ": Can't respond with type=" << kind;
    return false;
}

}  // namespace pav::core
