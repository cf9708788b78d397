// How transfers end other than by completion: the local user cancels, the conversation manager
// clears them away, the peer cancels, declines or reports an error, or the state timer expires.
#include "pavcore/core/core/FileTransferManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/detail/IncomingFile.h"
#include "pavcore/core/core/detail/OutgoingFile.h"
#include "pavcore/core/core/detail/largePictureIndicator.h"
#include "pavcore/core/core/detail/transferNames.h"
#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"

#include <algorithm>
#include <iterator>

namespace pav::core {

namespace {

using namespace detail::transfer;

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

// The transfer the UI names, in one direction's map.
template <typename Map>
typename Map::iterator findTransfer(Map& transfers, FileTransferManager::TransferId const& id) {
    return std::find_if(transfers.begin(), transfers.end(), [&id](auto const& entry) {
        return FileTransferManager::TransferId{entry.second->recordId(), entry.second->pictureId()} == id;
    });
}

// Takes a transfer out of its map; the caller keeps it for its log line and record.
template <typename Map>
typename Map::mapped_type takeOut(Map& transfers, typename Map::iterator entry) {
    typename Map::mapped_type const file = entry->second;
    transfers.erase(entry);
    return file;
}

void logUnknown(Blob const& message, orv::pin::Pin const& pin) {
    ORV_LOG(4) << className << ": Received " << message.type() << " for unknown transfer from " << pin
               << " fileId=" << message.fileId() << "; ignoring";
}

// A datagram the store keeps until the user answers it goes with its transfer; true for one.
bool dropStoredData(db::MasterDb& database, detail::IncomingFile const& file) {
    if (file.kind() != StoredDatagram) return false;
    data::FileTransfer::removeData(database, file.recordId());
    return true;
}
bool dropStoredData(db::MasterDb&, detail::OutgoingFile const&) { return false; }

// A receiver's answer to the large picture it asked for is not an answer to an offer.
bool isReverseRequest(detail::OutgoingFile const& file, char const* answer) {
    if (!file.largePictureRequest()) return false;
    ORV_LOG(5) << className << ": Ignorning illegal " << answer << " of " << file
               << " which is a reverse-direction large picture request";
    return true;
}

// The sender's answer to the large picture this phone asked for.
void logSenderAnswer(detail::IncomingFile const& file, char const* answer, Blob const& message) {
    auto const indicator = detail::largePictureIndicator(message);
    if (indicator)
        ORV_LOG(5) << file << ": " << answer << " by sender with indicator=" << *indicator;
    else
        ORV_LOG(5) << file << ": " << answer << " by sender with no indicator";
}

}  // namespace

bool FileTransferManager::cancelFileTransfer(std::int64_t recordId) { return prv_cancel(TransferId{recordId, 0}); }

bool FileTransferManager::cancelPicture(std::int64_t pictureId) { return prv_cancel(TransferId{0, pictureId}); }

bool FileTransferManager::prv_cancel(TransferId const& id) {
    try {
        auto const incoming = findTransfer(m_incoming, id);
        if (incoming != m_incoming.end()) {
            prv_cancelIncoming(incoming, boost::none, true);
            return true;
        }
        auto const outgoing = findTransfer(m_outgoing, id);
        if (outgoing != m_outgoing.end()) {
            prv_cancelOutgoing(outgoing, boost::none, true);
            return true;
        }
        ORV_LOG(5) << className << ": Ignoring request to cancel unknown file transfer " << id;
    } catch (std::exception const& e) {
        ORV_LOG(2) << className << ": Failed to cancel " << id << ": " << e.what();
    }
    return false;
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
    if (notify) {
        prv_updateRecord(update, pictureId);
        return;
    }
    m_backlog.record(update, pictureId, false);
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
        auto cancelMatching = [&](auto& transfers, auto cancel) {
            for (auto entry = transfers.begin(); entry != transfers.end();) {
                auto const& file = *entry->second;
                auto next = std::next(entry);
                if (filter.matches(file.messageId(), file.peer(), file.recordId(), file.pictureId())) {
                    std::int64_t const recordId = file.recordId(), pictureId = file.pictureId();
                    (this->*cancel)(entry, reason, false);
                    ++(pictureId == 0 ? files : pictures);
                    prv_notifyCancelled(recordId, pictureId);
                }
                entry = next;
            }
        };
        cancelMatching(m_incoming, &FileTransferManager::prv_cancelIncoming);
        cancelMatching(m_outgoing, &FileTransferManager::prv_cancelOutgoing);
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
    bool const found = incoming != m_incoming.end() || outgoing != m_outgoing.end();
    if (incoming != m_incoming.end()) {
        auto const file = takeOut(m_incoming, incoming);
        ORV_LOG(5) << *file << ": Cancelled by sender";
        prv_abortRecord(*file, Reason::RemoteCancel);
    }
    if (outgoing != m_outgoing.end()) {
        auto const file = takeOut(m_outgoing, outgoing);
        ORV_LOG(5) << *file << ": Cancelled by receiver";
        prv_abortRecord(*file, Reason::RemoteCancel);
    }
    if (!found) logUnknown(message, pin);
}

void FileTransferManager::prv_receiveError(Blob const& message, orv::pin::Pin const& pin) {
    Key const key(pin, message.fileId());
    Reason::type const reason = reasonOfError(message.blobId());
    auto const code = static_cast<ErrorCode::type>(message.blobId());
    bool found = false;
    auto const abort = [&](auto& transfers) {
        auto const entry = transfers.find(key);
        if (entry == transfers.end()) return;
        auto const& file = *entry->second;
        ORV_LOG(5) << file << ": Error=" << code << " reported by sender; treating as abortReason=" << reason;
        dropStoredData(m_database, file);
        prv_abortRecord(*takeOut(transfers, entry), reason);
        found = true;
    };
    abort(m_incoming);
    abort(m_outgoing);
    if (!found) logUnknown(message, pin);
}

void FileTransferManager::prv_receiveAccepted(Blob const& message, orv::pin::Pin const& pin) {
    Key const key(pin, message.fileId());
    auto outgoing = m_outgoing.find(key);
    if (outgoing != m_outgoing.end()) {
        if (!isReverseRequest(*outgoing->second, "acceptance")) prv_acceptedByReceiver(outgoing, boost::none);
        return;
    }
    auto incoming = m_incoming.find(key);
    if (incoming != m_incoming.end() && incoming->second->kind() == RequestedLargePicture) {
        boost::shared_ptr<detail::IncomingFile> const file = incoming->second;
        logSenderAnswer(*file, "Accepted", message);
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
        if (isReverseRequest(*outgoing->second, "decline")) return;
        auto const file = takeOut(m_outgoing, outgoing);
        ORV_LOG(5) << *file << ": Declined by receiver";
        prv_abortRecord(*file, Reason::Declined);
        return;
    }
    auto incoming = m_incoming.find(key);
    if (incoming != m_incoming.end() && incoming->second->kind() == RequestedLargePicture) {
        auto const file = takeOut(m_incoming, incoming);
        logSenderAnswer(*file, "Declined", message);
        prv_abortRecord(*file, Reason::Declined);
        return;
    }
    prv_failUnknown(message, pin);
}

void FileTransferManager::prv_timeout(bool incoming, Key const& key, orv::io::TimerTask const* task) {
    auto const expire = [&](auto& transfers) {
        auto const entry = transfers.find(key);
        if (entry == transfers.end() || entry->second->stateTimer().get() != task) return;
        auto const& file = *entry->second;
        ORV_LOG(4) << file << ": Timed out";
        if (!dropStoredData(m_database, file)) prv_sendErrorFor(file, ErrorCode::Expired);
        prv_abortRecord(*takeOut(transfers, entry), Reason::Timeout);
    };
    try {
        if (incoming)
            expire(m_incoming);
        else
            expire(m_outgoing);
    } catch (std::exception const& e) {
        ORV_LOG(2) << className << ": Failed to time out a transfer: " << e.what();
    }
}

}  // namespace pav::core
