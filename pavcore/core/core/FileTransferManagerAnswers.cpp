// The messages the manager sends to a peer: each one FileTransferBlob to the peer's PIN. A send reads
// the store: an answer the store does not let go now waits in the backlog and goes once it does, so
// that the peer hears how its transfer ended.
#include "pavcore/core/core/FileTransferManager.h"

#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/detail/TransferrableFile.h"
#include "pavcore/core/core/detail/storageReason.h"
#include "pavcore/core/core/detail/transferNames.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <memory>

namespace pav::core {

using namespace detail::transfer;
using Outcome = detail::StoreBacklog::Outcome;

namespace {

std::uint32_t sentId(QmtVazozizur::SendOutcome const& outcome) {
    if (outcome.first == QmtVazozizur::SendResult::Sent || outcome.first == QmtVazozizur::SendResult::Queued)
        return outcome.second;
    return 0;
}

}  // namespace

std::uint32_t FileTransferManager::prv_sendBlob(Blob const& message, orv::pin::Pin const& pin,
                                                AbortReason::type* failure) {
    try {
        return sentId(
            m_qmtVazozizur.sendToContact(message, orv::orv_im::Address(pin), false, true, QmtVazozizur::Dequeue()));
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't send " << message.type() << " to pin=" << pin << ": " << e.what();
        if (failure) *failure = detail::storageReason(e);
        return 0;
    }
}

Outcome FileTransferManager::prv_trySend(Blob const& message, orv::pin::Pin const& pin) {
    try {
        if (sentId(m_qmtVazozizur.sendToContact(message, orv::orv_im::Address(pin), false, true,
                                                QmtVazozizur::Dequeue())) != 0)
            return Outcome::Done;
        ORV_LOG(2) << className << ": Can't respond with type=" << message.type() << " to pin=" << pin;
        return Outcome::Failed;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": The store can't send type=" << message.type() << " to pin=" << pin
                   << " for fileId=" << message.fileId() << " now; it goes later: " << e.what();
        return Outcome::Later;
    }
}

bool FileTransferManager::prv_answer(std::shared_ptr<Blob const> const& answer, orv::pin::Pin const& pin) {
    return m_backlog.answer(answer, pin) != Outcome::Failed;
}

void FileTransferManager::prv_respondTo(Blob const& message, orv::pin::Pin const& pin, std::uint32_t type,
                                        std::uint32_t code) {
    auto const kind = static_cast<Type::type>(type);
    ORV_LOG(5) << className << ": Responding with type=" << kind << " to pin=" << pin
               << " for fileId=" << message.fileId();
    prv_answer(std::make_shared<Blob const>(message.contentType(), 0, message.fileId(), code, kind, boost::none,
                                            boost::none, boost::none, boost::none, boost::none, nullptr,
                                            message.isPrivate(), message.isChannel()),
               pin);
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
    return prv_answer(std::make_shared<Blob const>(file.mimeType(), 0, file.fileId(), code, kind), file.peer());
}

void FileTransferManager::prv_sendErrorFor(detail::TransferrableFile const& file, ErrorCode::type code) {
    ORV_LOG(4) << className << ": Sending error=" << code << " for " << file;
    if (!prv_answer(std::make_shared<Blob const>(file.mimeType(), 0, file.fileId(), code, Type::Error), file.peer()))
        ORV_LOG(2) << className << ": Can't send error=" << code << " for " << file;
}

bool FileTransferManager::prv_respondWithIndicator(detail::TransferrableFile const& file, std::uint32_t type,
                                                   PictureIndicator::type indicator, std::uint32_t totalSize,
                                                   AbortReason::type* failure) {
    auto const kind = static_cast<Type::type>(type);
    ORV_LOG(5) << className << ": Responding with type=" << kind << " to pin=" << file.peer()
               << " for fileId=" << file.fileId() << " with indicator=" << indicator
               << " and final fileSize=" << totalSize;
    std::uint32_t const size = indicator == PictureIndicator::LargeAccepted ? totalSize : 0;
    auto const answer = std::make_shared<Blob const>(file.mimeType(), size, file.fileId(), 0, kind, boost::none,
                                                     std::string(1, static_cast<char>(indicator)));
    if (!failure) return prv_answer(answer, file.peer());
    AbortReason::type const before = *failure;
    if (prv_sendBlob(*answer, file.peer(), failure) != 0) return true;
    // A send the store failed is logged as it failed.
    if (*failure == before) ORV_LOG(2) << className << ": Can't respond with type=" << kind;
    return false;
}

}  // namespace pav::core
