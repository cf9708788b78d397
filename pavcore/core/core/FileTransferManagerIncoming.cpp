// Files and pictures peers send to this phone: offers and datagrams become records and a message,
// chunked transfers are accepted (on their own or by the user) and received into a staging file
// that is moved to its destination at the end. Received files land only in whitelisted places under
// names the manager makes; nothing a peer sends names a path.
#include "pavcore/core/core/FileTransferManager.h"

#include "pavcore/core/core/detail/ImageProcessor.h"
#include "pavcore/core/core/detail/IncomingFile.h"
#include "pavcore/core/core/detail/OutgoingFile.h"
#include "pavcore/core/core/detail/isAutoAcceptedContentType.h"
#include "pavcore/core/core/detail/largePictureIndicator.h"
#include "pavcore/core/core/detail/transferNames.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/make_shared.hpp>

#include <sstream>

namespace pav::core {

namespace {

using namespace detail::transfer;

std::string keyText(orv::pin::Pin const& pin, std::uint32_t fileId) {
    std::ostringstream text;
    text << "from=" << pin << " fileId=" << fileId;
    return text.str();
}

data::User findSender(db::MasterDb& database, orv::pin::Pin const& pin) {
    data::User::Fields fields;
    fields.pins.insert(pin);
    return data::User(database, fields, data::User::Match{false, false});
}

// The conversation of an offer from the PIN (made when there is none yet) and the sender in it.
data::Conversation inboundConversation(db::MasterDb& database, Blob const& message, orv::pin::Pin const& pin,
                                       std::unique_ptr<data::Participant>& participant) {
    data::User const sender = findSender(database, pin);
    return data::Conversation::constructInbound(database, sender, message.convId(), boost::none, &participant);
}

}  // namespace

// The records of an offer or datagram from a peer, written in one transaction.
struct FileTransferManager::Received {
    boost::optional<data::Conversation> conversation;
    boost::optional<data::FileTransfer> record;
    boost::optional<data::PictureTransfer> picture;
    boost::optional<data::TextMessage> text;
};

bool FileTransferManager::prv_mayOffer(Blob const& message, orv::pin::Pin const& pin) const {
    try {
        data::Contact const contact(m_database, pin);
        return true;
    } catch (orv::db::db_error const&) {
        // Not a contact: a participant of the conversation the offer names may still send.
    }
    try {
        if (!message.convId()) return false;
        data::User const sender = findSender(m_database, pin);
        data::Conversation const conversation = data::Conversation::lookupByExternalId(m_database, *message.convId());
        data::Participant::lookupByUser(m_database, conversation, sender);
        return true;
    } catch (orv::db::db_error const&) {
        return false;
    }
}

void FileTransferManager::prv_receiveRequest(Blob const& message, orv::pin::Pin const& pin) {
    std::string const key = keyText(pin, message.fileId());
    std::string description;
    boost::optional<std::string> largeUri;
    if (message.fileDescription()) {
        std::string const& text = *message.fileDescription();
        std::size_t const at = text.find(zeroWidthSpace);
        if (at == std::string::npos) {
            description = text;
        } else {
            description = text.substr(0, at);
            largeUri = text.substr(at + zeroWidthSpace.size());
        }
    }
    bool const picture = detail::ImageProcessor::isSupportedMimeType(message.contentType());
    bool autoAccepted = false;
    Mechanism::type mechanism = Mechanism::FileChunked;
    if (!picture) {
        autoAccepted = detail::isAutoAcceptedContentType(message.contentType());
    } else if (auto const indicator = detail::largePictureIndicator(message)) {
        ORV_LOG(7) << className << ": Request " << key << " uses extended picture mechanism; indicator=" << *indicator;
        switch (*indicator) {
        case PictureIndicator::LargerOffered:
            if (largeUri) {
                mechanism = Mechanism::PictureExtendedBoth;
            } else {
                mechanism = Mechanism::Invalid;
                ORV_LOG(4) << className << ": Invalid request " << key
                           << " uses extended picture mechanism (indicator=" << *indicator
                           << ") without URI; failing request";
            }
            break;
        case PictureIndicator::RequestLarge:
            prv_receiveLargePictureRequest(message, pin, message.fileDescription() ? *message.fileDescription() : "");
            return;
        case PictureIndicator::NoLarger: mechanism = Mechanism::PictureExtendedSmall; break;
        default:
            mechanism = Mechanism::Invalid;
            ORV_LOG(4) << className << ": Invalid request " << key
                       << " uses extended picture mechanism (indicator=" << *indicator
                       << ") inside Request; failing request";
        }
    } else {
        mechanism = message.fileData() ? Mechanism::PictureChunkedBoth : Mechanism::PictureChunkedSmall;
    }
    ORV_LOG(5) << className << ": Request " << key << " determined to be using mechanism=" << mechanism
               << " advertising size=" << message.fileSize();
    bool const extended = mechanism == Mechanism::PictureExtendedSmall || mechanism == Mechanism::PictureExtendedBoth;
    if (prv_repeatedRequest(message, pin, extended)) return;
    if (!prv_mayOffer(message, pin)) {
        ORV_LOG(4) << className << ": Can't record incoming transfer " << key
                   << ": sender is neither a contact nor a participant";
        return;
    }
    bool const isPicture = picture && mechanism != Mechanism::FileChunked;
    Received in;
    boost::optional<data::FileTransfer> small;
    try {
        orv::db::OwnTransaction transaction(m_database.m_database);
        std::unique_ptr<data::Participant> participant;
        in.conversation.emplace(inboundConversation(m_database, message, pin, participant));
        if (mechanism == Mechanism::PictureChunkedBoth) {
            small.emplace(data::FileTransfer::create(m_database, in.conversation->id, pin, true, boost::none,
                                                     message.contentType(), description, message.fileName(),
                                                     std::uint32_t(message.fileData()->size()), State::Done,
                                                     boost::none, std::uint32_t(message.fileData()->size())));
            if (!small->setPath(prv_autoReceivePath(small->id)))
                throw orv::db::db_error("Can't update extra record with final path");
        }
        boost::optional<std::string> suggested;
        if (mechanism == Mechanism::FileChunked && !autoAccepted && message.fileName())
            suggested = prv_suggestedPath(message.fileName(), key);
        in.record.emplace(
            data::FileTransfer::create(m_database, in.conversation->id, pin, true, suggested, message.contentType(),
                                       description, message.fileName(), message.fileSize(),
                                       autoAccepted || extended ? State::Progressing : State::Offered, boost::none, 0));
        if (autoAccepted && !in.record->setPath(prv_autoReceivePath(in.record->id)))
            throw orv::db::db_error("Can't update auto-accept file record with initial path");
        if (isPicture) {
            if (mechanism == Mechanism::PictureChunkedBoth)
                in.picture.emplace(
                    data::PictureTransfer::create(m_database, small->id, in.record->id, boost::none, boost::none));
            else if (mechanism == Mechanism::PictureExtendedBoth)
                in.picture.emplace(
                    data::PictureTransfer::create(m_database, in.record->id, boost::none, largeUri, message.blobId()));
            else
                in.picture.emplace(
                    data::PictureTransfer::create(m_database, in.record->id, boost::none, boost::none, boost::none));
        }
        in.text.emplace(m_database, *in.conversation, *participant, true,
                        isPicture ? data::TextMessage::Type::PictureTransfer : data::TextMessage::Type::FileTransfer,
                        std::string(), isPicture ? in.picture->id : in.record->id);
        transaction.commit();
    } catch (data::not_found const& e) {
        ORV_LOG(4) << className << ": Can't record incoming transfer " << key << ": " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't record incoming transfer " << key
                   << "; failing and rejecting request: " << e.what();
        prv_sendError(message, pin, ErrorCode::FailedWritingToFile);
        return;
    }
    if (small && !detail::TransferrableFile::writeEntireFile(*small->path, m_config.autoReceive.permissions(),
                                                             *message.fileData(), boost::none))
        ORV_LOG(3) << className << ": Can't write small image file for mechanism=" << mechanism
                   << "; continuing regardless since a large picture is available";
    prv_notifyReceived(in, pin);

    std::int64_t const pictureId = in.picture ? in.picture->id : 0;
    auto abortMain = [&](Reason::type reason) {
        data::FileTransfer::Update update(in.record->id);
        update.setState(State::Aborted, reason);
        prv_updateRecord(update, pictureId);
    };
    if (mechanism == Mechanism::Invalid) {
        prv_sendError(message, pin, ErrorCode::FailedWritingToFile);
        abortMain(Reason::GeneralFailure);
        return;
    }
    if (prv_tooMany()) {
        prv_sendError(message, pin, ErrorCode::FailedWritingToFile);
        abortMain(Reason::TooMany);
        return;
    }
    std::uint32_t const size = message.fileSize();
    boost::optional<std::uint32_t> limit;
    if (size > m_config.receive.maxSize)
        limit = m_config.receive.maxSize;
    else if (autoAccepted && size > m_config.autoReceive.maxSize)
        limit = m_config.autoReceive.maxSize;
    else if (extended && size > m_config.pictureMaxSmallSize)
        limit = m_config.pictureMaxSmallSize;
    if (limit) {
        ORV_LOG(4) << className << ": Incoming "
                   << (extended       ? "small picture"
                       : autoAccepted ? "auto-accepted file"
                                      : "file")
                   << " request " << key << " size=" << size << " exceeds configured max=" << *limit << "; failing";
        prv_sendError(message, pin, ErrorCode::FailedWritingToFile);
        abortMain(Reason::TooLarge);
        return;
    }
    bool const chunkedPicture =
        mechanism == Mechanism::PictureChunkedSmall || mechanism == Mechanism::PictureChunkedBoth;
    auto file = boost::make_shared<detail::IncomingFile>(in.conversation->id, in.record->id, pictureId,
                                                         chunkedPicture ? ChunkedPicture : Plain, pin, message.fileId(),
                                                         message.contentType(), size);
    auto entry = prv_addIncoming(file);
    if (entry == m_incoming.end()) {
        prv_sendError(message, pin, ErrorCode::Expired);
        return;
    }
    prv_armTimer(*file, true, m_config.offeredTimeout);
    if (autoAccepted) {
        ORV_LOG(5) << className
                   << ":  Auto-accepting and owning received file since mimeType=" << message.contentType();
        prv_acceptIncoming(entry, prv_autoReceivePath(in.record->id), m_autoReceiveWhitelist, m_config.autoReceive,
                           true, boost::none);
    } else if (extended) {
        ORV_LOG(5) << className
                   << ": Expecting to receive small picture with extended picture mechanism without sending "
                      "RequestAccepted";
        prv_acceptIncoming(entry, prv_autoReceivePath(in.record->id), m_autoReceiveWhitelist, m_config.autoReceive,
                           false, boost::none);
    }
}

bool FileTransferManager::prv_repeatedRequest(Blob const& message, orv::pin::Pin const& pin, bool extended) {
    auto const entry = m_incoming.find(Key(pin, message.fileId()));
    if (entry == m_incoming.end()) return false;
    detail::IncomingFile const& file = *entry->second;
    if (file.kind() == RequestedLargePicture || file.kind() == StoredDatagram) return false;
    // The sender offers again what its transport lost: the record stands, its answer goes again.
    if (file.stagingPath().empty() || extended) {
        ORV_LOG(5) << file << ": Request received again; still waiting";
        return true;
    }
    ORV_LOG(5) << file << ": Request received again; accepted already, saying so again";
    if (!prv_respond(file, Type::RequestAccepted, 0))
        ORV_LOG(3) << className << ": Can't answer repeated request for " << file;
    return true;
}

boost::optional<std::string> FileTransferManager::prv_suggestedPath(boost::optional<std::string> const& fileName,
                                                                    std::string const& key) const {
    if (!fileName || m_config.receiveWhitelist.directories().empty()) return boost::none;
    std::string const leaf = boost::filesystem::path(*fileName).filename().string();
    boost::filesystem::path const path = m_config.receiveWhitelist.directories().front() / leaf;
    boost::optional<DirectoryWhitelist::SymlinkRules> rules;
    // Only a plain last component inside the first receive directory; the peer's name never
    // reaches elsewhere.
    if (!leaf.empty() && leaf != "." && leaf != ".." && leaf != "/" &&
        m_config.receiveWhitelist.isWhitelisted(path, rules))
        return path.string();
    ORV_LOG(5) << className << ": Ignoring suggested filename " << key << " that resulted in illegal suggested path";
    return boost::none;
}

void FileTransferManager::prv_receiveDatagram(Blob const& message, orv::pin::Pin const& pin) {
    std::string const key = keyText(pin, message.fileId());
    bool const picture = detail::ImageProcessor::isSupportedMimeType(message.contentType());
    bool const autoAccepted = !picture && detail::isAutoAcceptedContentType(message.contentType());
    std::uint32_t const size = message.fileData() ? std::uint32_t(message.fileData()->size()) : 0;
    ORV_LOG(5) << className << ": Request " << key
               << " determined to be using mechanism=" << (picture ? "PictureDatagram" : "FileDatagram")
               << " with contentType=" << message.contentType() << " of size=" << size
               << (autoAccepted ? "; will be auto-accepted and owned" : "");
    if (!message.fileData()) {
        ORV_LOG(4) << className << ": Ignoring invalid request " << key << " without file data";
        return;
    }
    if (!prv_mayOffer(message, pin)) {
        ORV_LOG(4) << className << ": Can't record incoming datagram transfer " << key
                   << ": sender is neither a contact nor a participant";
        return;
    }
    bool const owned = picture || autoAccepted;
    Received in;
    try {
        orv::db::OwnTransaction transaction(m_database.m_database);
        std::unique_ptr<data::Participant> participant;
        in.conversation.emplace(inboundConversation(m_database, message, pin, participant));
        boost::optional<std::string> suggested;
        if (!owned) suggested = prv_suggestedPath(message.fileName(), key);
        in.record.emplace(data::FileTransfer::create(
            m_database, in.conversation->id, pin, true, suggested, message.contentType(),
            message.fileDescription() ? *message.fileDescription() : std::string(), message.fileName(), size,
            owned ? State::Done : State::Offered, boost::none, owned ? size : 0));
        if (owned) {
            if (!in.record->setPath(prv_autoReceivePath(in.record->id)))
                throw orv::db::db_error("Can't update picture record with final path");
            if (picture)
                in.picture.emplace(
                    data::PictureTransfer::create(m_database, in.record->id, boost::none, boost::none, boost::none));
        } else {
            ORV_LOG(5) << className << ": Storing datagram of size=" << size << " pending user acceptance of Request "
                       << key;
            if (!data::FileTransfer::writeData(m_database, in.record->id, *message.fileData()))
                throw orv::db::db_error("Can't store datagram file transfer content");
        }
        in.text.emplace(m_database, *in.conversation, *participant, true,
                        picture ? data::TextMessage::Type::PictureTransfer : data::TextMessage::Type::FileTransfer,
                        std::string(), picture ? in.picture->id : in.record->id);
        if (owned && !detail::TransferrableFile::writeEntireFile(*in.record->path, m_config.autoReceive.permissions(),
                                                                 *message.fileData(), boost::none)) {
            ORV_LOG(3) << className << ": Can't write file data for " << key << "; recording as a failed transfer";
            if (!in.record->abort(Reason::WriteError))
                throw orv::db::db_error("Can't update record to record datagram data write failure");
        }
        transaction.commit();
    } catch (data::not_found const& e) {
        ORV_LOG(4) << className << ": Can't record incoming datagram transfer " << key << ": " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't record incoming datagram transfer " << key
                   << "; failing and ignoring request: " << e.what();
        return;
    }
    if (in.picture) in.picture.emplace(m_database, in.picture->id);
    prv_notifyReceived(in, pin);
    if (owned) return;
    ORV_LOG(6) << className
               << ": Creating in-memory record for received datagram file transfer recordId=" << in.record->id;
    auto file = boost::make_shared<detail::IncomingFile>(in.conversation->id, in.record->id, 0, StoredDatagram, pin,
                                                         message.fileId(), message.contentType(), size);
    auto entry = prv_addIncoming(file);
    if (entry != m_incoming.end()) prv_armTimer(*file, true, m_config.offeredTimeout);
}

void FileTransferManager::prv_notifyReceived(Received& in, orv::pin::Pin const& pin) {
    prv_notifyAdded(*in.record, in.picture ? &*in.picture : nullptr, *in.conversation, *in.text);
    ORV_LOG(6) << className << ": Emitting metrics for incoming file transfer for remote PIN=" << pin;
    if (m_metrics.message) m_metrics.message(pin.text(), m_identity.pin.text(), static_cast<int>(prv_now()));
}

FileTransferManager::IncomingMap::iterator FileTransferManager::prv_addIncoming(
    boost::shared_ptr<detail::IncomingFile> const& file) {
    auto const inserted = m_incoming.emplace(Key(file->peer(), file->fileId()), file);
    if (inserted.second) return inserted.first;
    boost::shared_ptr<detail::IncomingFile> const existing = inserted.first->second;
    ORV_LOG(3) << *existing
               << ": Received (or generated) duplicate request to start already in-progress transfer; declining (or "
                  "failing) new request and aborting previous file transfer";
    prv_abortRecord(*existing, Reason::Expired);
    prv_abortRecord(*file, Reason::Expired);
    m_incoming.erase(inserted.first);
    return m_incoming.end();
}

void FileTransferManager::acceptFileTransfer(std::int64_t recordId, std::string const& path) {
    try {
        std::string clean;
        for (char c : path)
            if (c != '/' || clean.empty() || clean.back() != '/') clean += c;
        TransferId const id{recordId, 0};
        auto entry = m_incoming.begin();
        for (; entry != m_incoming.end(); ++entry)
            if (TransferId{entry->second->recordId(), entry->second->pictureId()} == id) break;
        if (entry == m_incoming.end()) {
            ORV_LOG(5) << className << ": Ignoring request to accept unknown recordId=" << recordId;
            return;
        }
        prv_makeDownloadsFolder(clean);
        if (entry->second->kind() == StoredDatagram) {
            prv_acceptDatagram(entry, clean);
            return;
        }
        prv_acceptIncoming(entry, clean, m_config.receiveWhitelist, m_config.receive, true, boost::none);
    } catch (std::exception const& e) {
        ORV_LOG(2) << className << ": Failed to accept recordId=" << recordId << ": " << e.what();
    }
}

void FileTransferManager::acceptPicture(std::int64_t pictureId) {
    try {
        TransferId const id{0, pictureId};
        auto entry = m_incoming.begin();
        for (; entry != m_incoming.end(); ++entry)
            if (TransferId{entry->second->recordId(), entry->second->pictureId()} == id &&
                entry->second->kind() == ChunkedPicture)
                break;
        if (entry == m_incoming.end()) {
            ORV_LOG(5) << className
                       << ": Ignoring request to accept unknown or wrong kind of incoming picture transfer pictureId="
                       << pictureId;
            return;
        }
        ORV_LOG(5) << className << ": Receiver accepted large pictureId=" << pictureId
                   << " with chunked picture mechanism";
        prv_acceptIncoming(entry, prv_autoReceivePath(entry->second->recordId()), m_autoReceiveWhitelist,
                           m_config.autoReceive, true, boost::none);
    } catch (std::exception const& e) {
        ORV_LOG(2) << className << ": Failed to accept pictureId=" << pictureId << ": " << e.what();
    }
}

void FileTransferManager::prv_makeDownloadsFolder(std::string const& path) const {
    auto const& directories = m_config.receiveWhitelist.directories();
    boost::filesystem::path const folder = boost::filesystem::path(path).parent_path();
    boost::system::error_code error;
    if (directories.empty() || folder != directories.front() || boost::filesystem::is_directory(folder, error)) return;
    if (boost::filesystem::create_directories(folder, error))
        ORV_LOG(5) << className << ": Made the downloads folder";
    else if (error)
        ORV_LOG(3) << className << ": Can't make the downloads folder: " << error.message();
}

bool FileTransferManager::prv_acceptIncoming(IncomingMap::iterator entry, std::string const& path,
                                             DirectoryWhitelist const& whitelist, detail::FilePolicy const& policy,
                                             bool respond, boost::optional<std::uint32_t> const& finalSize) {
    boost::shared_ptr<detail::IncomingFile> const file = entry->second;
    if (!file->stagingPath().empty()) {
        ORV_LOG(5) << className << ": Ignoring late request to accept " << *file;
        return false;
    }
    if (file->pictureId() == 0) ORV_LOG(5) << *file << ": Accepted by receiver";
    auto abort = [&](Reason::type reason) {
        prv_sendErrorFor(*file, ErrorCode::FailedWritingToFile);
        prv_abortRecord(*file, reason, finalSize);
        m_incoming.erase(entry);
        return false;
    };
    boost::optional<DirectoryWhitelist::SymlinkRules> rules;
    if (!whitelist.isWhitelisted(path, rules)) {
        ORV_LOG(4) << className << ": Refusing to accept " << *file << " to non-whitelisted path";
        return abort(Reason::AccessDenied);
    }
    if (!file->accept(m_config.stagingDirectory, path, policy.permissions(), finalSize, rules))
        return abort(Reason::WriteError);
    if (respond && !prv_respond(*file, Type::RequestAccepted, 0)) return abort(Reason::GeneralFailure);
    data::FileTransfer::Update update(file->recordId());
    update.setState(State::Progressing);
    update.path = path;
    if (finalSize) update.totalSize = *finalSize;
    prv_updateRecord(update, file->pictureId());
    prv_armTimer(*file, true, m_config.progressingTimeout);
    return true;
}

void FileTransferManager::prv_acceptDatagram(IncomingMap::iterator entry, std::string const& path) {
    boost::shared_ptr<detail::IncomingFile> const file = entry->second;
    if (!file->stagingPath().empty()) {
        ORV_LOG(5) << className << ": Ignoring late request to accept " << *file;
        return;
    }
    ORV_LOG(5) << *file << ": Accepted by receiver (datagram)";
    data::FileTransfer::Update update(file->recordId());
    std::string data;
    boost::optional<DirectoryWhitelist::SymlinkRules> rules;
    if (!data::FileTransfer::loadData(m_database, file->recordId(), data)) {
        ORV_LOG(2) << className << ": Can't load file transfer datagram for " << *file;
        update.setState(State::Aborted, Reason::GeneralFailure);
    } else if (!m_config.receiveWhitelist.isWhitelisted(path, rules)) {
        ORV_LOG(4) << className << ": Refusing to accept datagram " << *file << " to non-whitelisted path";
        update.setState(State::Aborted, Reason::AccessDenied);
    } else if (!detail::TransferrableFile::writeEntireFile(path, m_config.receive.permissions(), data, rules)) {
        update.setState(State::Aborted, Reason::WriteError);
    } else {
        update.setState(State::Done);
        update.totalSize = std::uint32_t(data.size());
        update.bytesTransferred = std::uint32_t(data.size());
        update.path = path;
    }
    prv_updateRecord(update, file->pictureId());
    data::FileTransfer::removeData(m_database, file->recordId());
    m_incoming.erase(entry);
}

void FileTransferManager::prv_receiveChunk(Blob const& message, orv::pin::Pin const& pin) {
    auto entry = m_incoming.find(Key(pin, message.fileId()));
    if (entry == m_incoming.end()) {
        prv_failUnknown(message, pin);
        return;
    }
    boost::shared_ptr<detail::IncomingFile> const file = entry->second;
    auto const& slice = message.fileSlice();
    if (!slice || slice->startIndex() != 0 || static_cast<std::size_t>(slice->length()) != slice->data().size()) {
        if (!slice)
            ORV_LOG(4) << className << ": Received " << message.type() << " without fileSlice field from " << pin
                       << " fileId=" << message.fileId() << "; failing";
        else
            ORV_LOG(4) << className << ": Received " << message.type()
                       << " with invalid fileSlice startIndex=" << slice->startIndex()
                       << " or length=" << slice->length() << " from " << pin << " fileId=" << message.fileId()
                       << "; failing";
        prv_sendError(message, pin, ErrorCode::FailedWritingToFile);
        prv_abortRecord(*file, Reason::GeneralFailure);
        m_incoming.erase(entry);
        return;
    }
    std::uint16_t const total = static_cast<std::uint16_t>(message.blobId() & 0xFFFF);
    std::uint16_t const sequence = static_cast<std::uint16_t>(message.blobId() >> 16);
    if (!file->receiveChunk(total, sequence, slice->data().data(), std::uint32_t(slice->data().size()))) {
        ORV_LOG(3) << className << ": Can't receive chunk; failing";
        prv_sendError(message, pin, ErrorCode::FailedWritingToFile);
        prv_abortRecord(*file, Reason::WriteError);
        m_incoming.erase(entry);
        return;
    }
    std::uint32_t const received = file->bytesReceived();
    std::uint32_t const totalSize = file->fileSize();
    ORV_LOG(6) << *file << ": Received " << received << " / " << totalSize
               << " bytes: " << (totalSize == 0 ? 100 : std::uint64_t(received) * 100 / totalSize) << "%";
    data::FileTransfer::Update update(file->recordId());
    update.bytesTransferred = received;
    if (file->state() != detail::IncomingFile::State::Completed) {
        prv_updateRecord(update, file->pictureId());
        return;
    }
    ORV_LOG(5) << *file << ": All data received";
    if (!file->moveToDestination()) {
        prv_sendError(message, pin, ErrorCode::FailedWritingToFile);
        update.setState(State::Aborted, Reason::WriteError);
    } else {
        ORV_LOG(5) << *file << ": Complete; renamed to destination";
        prv_respondTo(message, pin, Type::DatagramReceived, 0);
        update.setState(State::Done);
    }
    m_incoming.erase(entry);
    prv_updateRecord(update, file->pictureId());
}

}  // namespace pav::core
