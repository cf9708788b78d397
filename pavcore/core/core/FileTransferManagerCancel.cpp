// How transfers end other than by completion: the local user cancels, the conversation manager
// clears them away, the peer cancels, declines or reports an error, or the state timer expires.
#include "pavcore/core/core/FileTransferManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/detail/IncomingFile.h"
#include "pavcore/core/core/detail/OutgoingFile.h"
#include "pavcore/core/core/detail/largePictureIndicator.h"
#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"

namespace pav::core {

namespace {

char const* const className = "pav::core::FileTransferManager";
using Type = orv::orv_im::FileTransferType;
using Blob = orv::orv_im::FileTransferBlob;
using State = data::FileTransfer::State;
using Reason = data::FileTransfer::AbortReason;
constexpr std::uint32_t RequestedLargePicture = 2, StoredDatagram = 3;

Reason::type reasonOfError(std::uint32_t code) {
    switch (code) {
    case 1: return Reason::Expired;
    case 2: return Reason::RemoteInterrupted;
    case 3: return Reason::RemoteUnsupported;
    case 4: return Reason::WriteError;
    case 5: return Reason::FileNotFound;
    default: return Reason::GeneralFailure;
    }
}

}  // namespace

void FileTransferManager::cancelFileTransfer(std::int64_t recordId) { prv_cancel(TransferId{recordId, 0}); }

void FileTransferManager::cancelPicture(std::int64_t pictureId) { prv_cancel(TransferId{0, pictureId}); }

void FileTransferManager::prv_cancel(TransferId const& id) {
    try {
        for (auto entry = m_incoming.begin(); entry != m_incoming.end(); ++entry) {
            if (TransferId{entry->second->recordId(), entry->second->pictureId()} == id) {
                prv_cancelIncoming(entry, boost::none, true);
                return;
            }
        }
        for (auto entry = m_outgoing.begin(); entry != m_outgoing.end(); ++entry) {
            if (TransferId{entry->second->recordId(), entry->second->pictureId()} == id) {
                prv_cancelOutgoing(entry, boost::none, true);
                return;
            }
        }
        ORV_LOG(5) << className << ": Ignoring request to cancel unknown file transfer " << id;
    } catch (std::exception const& e) {
        ORV_LOG(2) << className << ": Failed to cancel " << id << ": " << e.what();
    }
}

void FileTransferManager::prv_cancelOutgoing(OutgoingMap::iterator entry,
                                             boost::optional<AbortReason::type> const& reason, bool notify) {
    boost::shared_ptr<detail::OutgoingFile> const file = entry->second;
    ORV_LOG(5) << *file << ": Cancelled by sender";
    Reason::type chosen = Reason::LocalCancel;
    switch (file->state()) {
    case detail::OutgoingFile::State::Offered:
        if (file->largePictureRequest()) {
            prv_respondWithIndicator(*file, Type::RequestDeclined, PictureIndicator::LargeDeclined, file->fileSize());
            chosen = Reason::Declined;
            break;
        }
        prv_respond(*file, Type::RequestCancelled, 0);
        break;
    case detail::OutgoingFile::State::Progressing:
    case detail::OutgoingFile::State::Sent: prv_respond(*file, Type::RequestCancelled, 0); break;
    default: break;
    }
    m_outgoing.erase(entry);
    prv_recordAborted(file->recordId(), file->pictureId(), reason ? *reason : chosen, notify);
}

// The record of a cancelled transfer; the UI hears of it only when notify is set.
void FileTransferManager::prv_recordAborted(std::int64_t recordId, std::int64_t pictureId, AbortReason::type reason,
                                            bool notify) {
    data::FileTransfer::Update update(recordId);
    update.setState(State::Aborted, reason);
    if (notify)
        prv_updateRecord(update, pictureId);
    else
        data::FileTransfer::update(m_database, update);
}

void FileTransferManager::prv_cancelIncoming(IncomingMap::iterator entry,
                                             boost::optional<AbortReason::type> const& reason, bool notify) {
    boost::shared_ptr<detail::IncomingFile> const file = entry->second;
    ORV_LOG(5) << *file << ": Cancelled by receiver";
    Reason::type chosen = Reason::LocalCancel;
    switch (file->state()) {
    case detail::IncomingFile::State::Offered:
        if (file->kind() == RequestedLargePicture) {
            prv_respond(*file, Type::RequestCancelled, 0);
        } else if (file->kind() == StoredDatagram) {
            data::FileTransfer::removeData(m_database, file->recordId());
            chosen = Reason::Declined;
        } else {
            prv_respond(*file, Type::RequestDeclined, 0);
            chosen = Reason::Declined;
        }
        break;
    case detail::IncomingFile::State::Progressing: prv_respond(*file, Type::RequestCancelled, 0); break;
    default: break;
    }
    m_incoming.erase(entry);
    prv_recordAborted(file->recordId(), file->pictureId(), reason ? *reason : chosen, notify);
}

void FileTransferManager::cancelAndRemoveUnreferenced(AbortReason::type reason, Filter const& filter) {
    ORV_LOG(5) << className << ": Cancelling all file and picture transfers matching " << filter
               << " with reason=" << reason
               << ", then removing all unreferenced terminated transfers matching the same filter";
    if (!m_database.m_database.isAutocommit()) {
        ORV_LOG(2) << className << ": Logic error: cancelAndRemoveUnreferenced() called within a database transaction!";
        return;
    }
    try {
        unsigned files = 0, pictures = 0;
        auto count = [&](std::int64_t recordId, std::int64_t pictureId) {
            ++(pictureId == 0 ? files : pictures);
            prv_notifyCancelled(recordId, pictureId);
        };
        for (auto entry = m_incoming.begin(); entry != m_incoming.end();) {
            auto const& file = *entry->second;
            auto next = std::next(entry);
            if (filter.matches(file.messageId(), file.peer(), file.recordId(), file.pictureId())) {
                std::int64_t const recordId = file.recordId(), pictureId = file.pictureId();
                prv_cancelIncoming(entry, reason, false);
                count(recordId, pictureId);
            }
            entry = next;
        }
        for (auto entry = m_outgoing.begin(); entry != m_outgoing.end();) {
            auto const& file = *entry->second;
            auto next = std::next(entry);
            if (filter.matches(file.messageId(), file.peer(), file.recordId(), file.pictureId())) {
                std::int64_t const recordId = file.recordId(), pictureId = file.pictureId();
                prv_cancelOutgoing(entry, reason, false);
                count(recordId, pictureId);
            }
            entry = next;
        }
        std::vector<data::RemovedId> removedFiles;
        std::vector<data::RemovedId> removedPictures;
        std::vector<data::RemovedUri> removedUsers;
        data::FileTransfer::removeCompleted(m_database, removedFiles, removedUsers, m_config.autoReceiveDirectory,
                                            filter.recordId, filter.pin, filter.conversationId);
        data::PictureTransfer::removeCompleted(m_database, removedPictures, removedUsers, m_config.autoReceiveDirectory,
                                               filter.pictureRecordId, filter.pin, filter.conversationId);
        ORV_LOG(5) << className << ": Cancelled " << files << " and removed " << removedFiles.size()
                   << " file transfer(s); cancelled " << pictures << " and removed " << removedPictures.size()
                   << " picture transfer(s)";
        m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::FileTransfer::listType, removedFiles.begin(),
                               removedFiles.end(), protocol::SendArgs());
        m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::PictureTransfer::listType,
                               removedPictures.begin(), removedPictures.end(), protocol::SendArgs());
        m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::User::listType, removedUsers.begin(),
                               removedUsers.end(), protocol::SendArgs());
    } catch (std::exception const& e) {
        ORV_LOG(2) << className << ": Failed to cancel and remove transfers matching " << filter << ": " << e.what();
    }
}

void FileTransferManager::prv_receiveCancelled(Blob const& message, orv::pin::Pin const& pin) {
    Key const key(pin, message.fileId());
    bool found = false;
    auto incoming = m_incoming.find(key);
    if (incoming != m_incoming.end() && incoming->second->kind() == StoredDatagram) incoming = m_incoming.end();
    auto outgoing = m_outgoing.find(key);
    if (incoming != m_incoming.end() && outgoing != m_outgoing.end()) {
        // Both directions share the key: the cancel ends only the transfer it refers to. A receiver
        // cancels our offer only after accepting it (or a large picture it asked for), and every
        // answer carries the content type of its transfer.
        detail::OutgoingFile const& ours = *outgoing->second;
        bool const receiverMayCancel =
            ours.state() == detail::OutgoingFile::State::Progressing ||
            ours.state() == detail::OutgoingFile::State::Sent ||
            (ours.state() == detail::OutgoingFile::State::Offered && ours.largePictureRequest());
        bool const incomingType = incoming->second->mimeType() == message.contentType();
        bool const outgoingType = ours.mimeType() == message.contentType();
        if (receiverMayCancel && outgoingType && !incomingType)
            incoming = m_incoming.end();
        else
            outgoing = m_outgoing.end();
    }
    if (incoming != m_incoming.end()) {
        boost::shared_ptr<detail::IncomingFile> const file = incoming->second;
        ORV_LOG(5) << *file << ": Cancelled by sender";
        m_incoming.erase(incoming);
        prv_abortRecord(*file, Reason::RemoteCancel);
        found = true;
    }
    if (outgoing != m_outgoing.end()) {
        boost::shared_ptr<detail::OutgoingFile> const file = outgoing->second;
        ORV_LOG(5) << *file << ": Cancelled by receiver";
        m_outgoing.erase(outgoing);
        prv_abortRecord(*file, Reason::RemoteCancel);
        found = true;
    }
    if (!found)
        ORV_LOG(4) << className << ": Received " << message.type() << " for unknown transfer from " << pin
                   << " fileId=" << message.fileId() << "; ignoring";
}

void FileTransferManager::prv_receiveError(Blob const& message, orv::pin::Pin const& pin) {
    Key const key(pin, message.fileId());
    Reason::type const reason = reasonOfError(message.blobId());
    auto const code = static_cast<ErrorCode::type>(message.blobId());
    bool found = false;
    auto incoming = m_incoming.find(key);
    if (incoming != m_incoming.end()) {
        boost::shared_ptr<detail::IncomingFile> const file = incoming->second;
        ORV_LOG(5) << *file << ": Error=" << code << " reported by sender; treating as abortReason=" << reason;
        if (file->kind() == StoredDatagram) data::FileTransfer::removeData(m_database, file->recordId());
        m_incoming.erase(incoming);
        prv_abortRecord(*file, reason);
        found = true;
    }
    auto outgoing = m_outgoing.find(key);
    if (outgoing != m_outgoing.end()) {
        boost::shared_ptr<detail::OutgoingFile> const file = outgoing->second;
        ORV_LOG(5) << *file << ": Error=" << code << " reported by sender; treating as abortReason=" << reason;
        m_outgoing.erase(outgoing);
        prv_abortRecord(*file, reason);
        found = true;
    }
    if (!found)
        ORV_LOG(4) << className << ": Received " << message.type() << " for unknown transfer from " << pin
                   << " fileId=" << message.fileId() << "; ignoring";
}

void FileTransferManager::prv_receiveAccepted(Blob const& message, orv::pin::Pin const& pin) {
    Key const key(pin, message.fileId());
    auto outgoing = m_outgoing.find(key);
    if (outgoing != m_outgoing.end()) {
        if (outgoing->second->largePictureRequest()) {
            ORV_LOG(5) << className << ": Ignorning illegal acceptance of " << *outgoing->second
                       << " which is a reverse-direction large picture request";
            return;
        }
        prv_acceptedByReceiver(outgoing, boost::none);
        return;
    }
    auto incoming = m_incoming.find(key);
    if (incoming != m_incoming.end() && incoming->second->kind() == RequestedLargePicture) {
        boost::shared_ptr<detail::IncomingFile> const file = incoming->second;
        auto const indicator = detail::largePictureIndicator(message);
        if (indicator)
            ORV_LOG(5) << *file << ": Accepted by sender with indicator=" << *indicator;
        else
            ORV_LOG(5) << *file << ": Accepted by sender with no indicator";
        if (static_cast<std::uint32_t>(message.fileSize()) > m_config.receive.maxSize) {
            ORV_LOG(4) << className << ": Request from=" << pin << " fileId=" << message.fileId()
                       << " specify final large picture size=" << message.fileSize()
                       << " exceeds configured max=" << m_config.receive.maxSize
                       << "; automatically failing the transfer with error=" << ErrorCode::FailedWritingToFile;
            prv_sendErrorFor(*file, ErrorCode::FailedWritingToFile);
            m_incoming.erase(incoming);
            prv_abortRecord(*file, Reason::TooLarge);
            return;
        }
        prv_acceptIncoming(incoming, prv_autoReceivePath(file->recordId()), m_autoReceiveWhitelist,
                           m_config.autoReceive, false, message.fileSize());
        return;
    }
    prv_failUnknown(message, pin);
}

void FileTransferManager::prv_receiveDeclined(Blob const& message, orv::pin::Pin const& pin) {
    Key const key(pin, message.fileId());
    auto outgoing = m_outgoing.find(key);
    if (outgoing != m_outgoing.end()) {
        boost::shared_ptr<detail::OutgoingFile> const file = outgoing->second;
        if (file->largePictureRequest()) {
            ORV_LOG(5) << className << ": Ignorning illegal decline of " << *file
                       << " which is a reverse-direction large picture request";
            return;
        }
        ORV_LOG(5) << *file << ": Declined by receiver";
        m_outgoing.erase(outgoing);
        prv_abortRecord(*file, Reason::Declined);
        return;
    }
    auto incoming = m_incoming.find(key);
    if (incoming != m_incoming.end() && incoming->second->kind() == RequestedLargePicture) {
        boost::shared_ptr<detail::IncomingFile> const file = incoming->second;
        auto const indicator = detail::largePictureIndicator(message);
        if (indicator)
            ORV_LOG(5) << *file << ": Declined by sender with indicator=" << *indicator;
        else
            ORV_LOG(5) << *file << ": Declined by sender with no indicator";
        m_incoming.erase(incoming);
        prv_abortRecord(*file, Reason::Declined);
        return;
    }
    prv_failUnknown(message, pin);
}

void FileTransferManager::prv_timeout(bool incoming, Key const& key, orv::io::TimerTask const* task) {
    try {
        if (incoming) {
            auto entry = m_incoming.find(key);
            if (entry == m_incoming.end() || entry->second->stateTimer().get() != task) return;
            boost::shared_ptr<detail::IncomingFile> const file = entry->second;
            ORV_LOG(4) << *file << ": Timed out";
            if (file->kind() == StoredDatagram)
                data::FileTransfer::removeData(m_database, file->recordId());
            else
                prv_sendErrorFor(*file, ErrorCode::Expired);
            m_incoming.erase(entry);
            prv_abortRecord(*file, Reason::Timeout);
            return;
        }
        auto entry = m_outgoing.find(key);
        if (entry == m_outgoing.end() || entry->second->stateTimer().get() != task) return;
        boost::shared_ptr<detail::OutgoingFile> const file = entry->second;
        ORV_LOG(4) << *file << ": Timed out";
        prv_sendErrorFor(*file, ErrorCode::Expired);
        m_outgoing.erase(entry);
        prv_abortRecord(*file, Reason::Timeout);
    } catch (std::exception const& e) {
        ORV_LOG(2) << className << ": Failed to time out a transfer: " << e.what();
    }
}

}  // namespace pav::core
