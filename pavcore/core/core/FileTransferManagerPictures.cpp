// Higher-quality pictures: the small picture sent at once with a large-picture URI, the receiver's
// request for the large one, and the sending user's answer.
#include "pavcore/core/core/FileTransferManager.h"

#include "pavcore/core/core/FileTransferManagerOffer.h"

#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/detail/IncomingFile.h"
#include "pavcore/core/core/detail/OutgoingFile.h"
#include "pavcore/core/core/detail/fileSize.h"
#include "pavcore/core/core/detail/transferNames.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <boost/filesystem/path.hpp>
#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace pav::core {

namespace {

using namespace detail::transfer;

// "pav:" or "nul:" and the base64 text of 32 random bytes; empty when that fails.
std::string makeLargeUri(bool resized) {
    try {
        std::random_device device;
        std::string bytes;
        for (int i = 0; i < 8; ++i) {
            std::uint32_t const value = device();
            bytes.append(reinterpret_cast<char const*>(&value), sizeof value);
        }
        std::string uri = resized ? "pav:" : "nul:";
        if (!orv::string::base64::encode(uri, bytes)) throw std::runtime_error("base64 encoding failed");
        return uri;
    } catch (std::exception const& e) {
        ORV_LOG(4) << className << ": Can't create random largeUri: " << e.what();
        return std::string();
    }
}

std::string indicatorByte(std::int32_t indicator) { return std::string(1, static_cast<char>(indicator)); }

}  // namespace

bool FileTransferManager::prv_sendExtendedPicture(OutgoingOffer& offer, std::uint32_t fileId,
                                                  std::uint32_t sourceSize) {
    std::string const& small = *offer.smallPicture;
    offer.size = static_cast<std::uint32_t>(small.size());
    std::string const uri = makeLargeUri(offer.resized);
    if (uri.empty()) {
        ORV_LOG(4) << className << ": Can't generate new large picture URI for fileId=" << fileId << "; failing";
        offer.fail(Reason::GeneralFailure);
        return false;
    }
    if (offer.resized) {
        ORV_LOG(6) << className << ": Remembering largeUri for fileId=" << fileId;
        offer.largeUri = uri;
        offer.largeAdvertisedSize = sourceSize;
    }
    offer.setResult(State::Offered);
    if (!offer.commit()) return false;
    std::vector<std::string> chunks;
    detail::OutgoingFile::splitIntoChunks(small, chunks);
    auto file = boost::make_shared<detail::OutgoingFile>(
        offer.conversation.id, offer.fileTransferId, offer.pictureTransferId, 0, offer.peer, fileId, offer.contentType,
        std::uint32_t(small.size()), std::uint16_t(chunks.size()));
    auto const inserted = m_outgoing.emplace(Key(offer.peer, fileId), file);
    if (!inserted.second) {
        ORV_LOG(2) << className << ": Can't initiate transfer because fileId=" << fileId << "collided with existing "
                   << *inserted.first->second << "; failing request";
        prv_abortRecord(*file, Reason::GeneralFailure);
        return false;
    }
    auto const fail = [&] {
        prv_abortRecord(*file, Reason::GeneralFailure);
        m_outgoing.erase(inserted.first);
        return false;
    };
    Blob const request(offer.contentType, std::uint32_t(small.size()), fileId, offer.resized ? sourceSize : 0,
                       Type::Request, boost::filesystem::path(offer.path).filename().string(),
                       indicatorByte(offer.resized ? PictureIndicator::LargerOffered : PictureIndicator::NoLarger),
                       offer.conversation.externalId, boost::none, offer.description + zeroWidthSpace + uri);
    if (prv_sendBlob(request, offer.peer) == 0) {
        ORV_LOG(2) << className << ": Can't send file transfer request for fileId=" << fileId;
        return fail();
    }
    for (std::size_t sequence = 0; sequence < chunks.size(); ++sequence) {
        if (prv_sendChunk(offer.peer, fileId, offer.contentType, chunks[sequence], std::uint16_t(sequence),
                          std::uint16_t(chunks.size())) == 0) {
            ORV_LOG(2) << className << ": Can't send file transfer chunk sequence=" << sequence
                       << " for fileId=" << fileId;
            return fail();
        }
    }
    data::FileTransfer::Update update(file->recordId());
    update.setState(State::Progressing);
    update.bytesTransferred = std::uint32_t(small.size());
    prv_updateRecord(update, file->pictureId());
    prv_armTimer(*file, false, m_config.offeredTimeout);
    return true;
}

void FileTransferManager::requestHigherQualityPicture(std::int64_t pictureId) {
    ORV_LOG(5) << className << ": Requesting large picture for pictureId=" << pictureId;
    try {
        data::PictureTransfer picture(m_database, pictureId);
        if (!picture.small->incoming || !picture.higherQualityAvailable()) {
            ORV_LOG(4) << className << ": Ignoring request for large pictureId=" << pictureId
                       << " in wrong state or without large offered";
            return;
        }
        std::int64_t const conversationId = data::PictureTransfer::conversationId(m_database, pictureId);
        if (conversationId == 0) {
            ORV_LOG(4) << className << ": Ignoring request for large pictureId=" << pictureId
                       << " without any text message entry in any conversation";
            return;
        }
        data::FileTransfer const* large = picture.setLargeTransfer();
        if (!large) {
            ORV_LOG(4) << className << ": Can't create record for large pictureId=" << pictureId;
            return;
        }
        if (prv_tooMany()) {
            data::FileTransfer::Update update(large->id);
            update.setState(State::Aborted, Reason::TooMany);
            prv_updateRecord(update, pictureId);
            return;
        }
        std::uint32_t const fileId = static_cast<std::uint32_t>(m_idGenerator.next());
        auto file = boost::make_shared<detail::IncomingFile>(conversationId, large->id, pictureId,
                                                             RequestedLargePicture, large->remotePin, fileId,
                                                             large->contentType, *picture.largeAdvertisedSize);
        auto entry = prv_addIncoming(file);
        if (entry == m_incoming.end()) return;
        Blob const request(large->contentType, *picture.largeAdvertisedSize, fileId, 0, Type::Request,
                           picture.small->suggestedFilename, indicatorByte(PictureIndicator::RequestLarge), boost::none,
                           boost::none, *picture.largeUri);
        if (prv_sendBlob(request, large->remotePin) == 0) {
            ORV_LOG(2) << className << ": Can't send file transfer request for " << *file;
            m_incoming.erase(entry);
            prv_abortRecord(*file, Reason::GeneralFailure);
            return;
        }
        prv_sendPictureElement(pictureId);
        prv_armTimer(*file, true, m_config.offeredTimeout);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << className << ": Ignoring request for large pictureId=" << pictureId << ": " << e.what();
    }
}

void FileTransferManager::prv_receiveLargePictureRequest(Blob const& message, orv::pin::Pin const& pin,
                                                         std::string const& largeUri) {
    std::ostringstream keyText;
    keyText << "from=" << pin << " fileId=" << message.fileId();
    std::string const key = keyText.str();
    // The URI is a capability: it stays out of the log.
    ORV_LOG(5) << className << ": Request " << key << " determined to be a request for a large picture";
    boost::optional<data::PictureTransfer> picture;
    boost::optional<data::Conversation> conversation;
    boost::optional<data::TextMessage> stored;
    try {
        picture.emplace(m_database, largeUri);
    } catch (orv::db::db_error const&) {
        ORV_LOG(4) << className << ": Request " << key << " requested picture with unknown largeUri; failing";
        prv_sendError(message, pin, ErrorCode::Expired);
        return;
    }
    if (picture->small->remotePin.text() != pin.text()) {
        ORV_LOG(4) << className << ": Request " << key << " requested picture with largeUri, but that picture was "
                   << "offered to pin=" << picture->small->remotePin << "; failing";
        prv_sendError(message, pin, ErrorCode::Expired);
        return;
    }
    if (picture->small->incoming || !picture->higherQualityAvailable()) {
        ORV_LOG(4) << className << ": Request " << key
                   << " requested picture with largeUri, but that picture is not in a valid state for that request; "
                      "failing";
        prv_sendError(message, pin, ErrorCode::Expired);
        return;
    }
    try {
        orv::db::OwnTransaction transaction(m_database.m_database);
        data::User::Fields fields;
        fields.pins.insert(pin);
        data::User const sender(m_database, fields, data::User::Match{false, false});
        std::unique_ptr<data::Participant> participant;
        conversation.emplace(
            data::Conversation::constructInbound(m_database, sender, boost::none, boost::none, &participant));
        if (!picture->setLargeTransfer()) {
            ORV_LOG(4) << className << ": Can't create record for large pictureId=" << picture->id
                       << " in response to remote request " << key;
            prv_sendError(message, pin, ErrorCode::Expired);
            return;
        }
        stored.emplace(m_database, *conversation, *participant, true, data::TextMessage::Type::HighQualityPictureReq,
                       std::string(), picture->id);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Can't write database records for request " << key
                   << " requesting picture with largeUri; failing: " << e.what();
        prv_sendError(message, pin, ErrorCode::Expired);
        return;
    }
    prv_sendPictureElement(picture->id);
    m_conversationManager.processCollateralChanges(*conversation, *stored, true);
    data::FileTransfer const& large = *picture->large;
    auto file = boost::make_shared<detail::OutgoingFile>(conversation->id, large.id, picture->id, 1, pin,
                                                         message.fileId(), large.contentType);
    if (prv_addOutgoing(file, false) == m_outgoing.end()) return;
    prv_armTimer(*file, false, m_config.offeredTimeout);
    ORV_LOG(5) << className << ": Awaiting local response for large pictureId=" << picture->id << " request";
}

FileTransferManager::Acceptance FileTransferManager::acceptHigherQualityPicture(
    std::int64_t pictureId, std::function<void(AbortReason::type)> later) {
    auto entry = m_outgoing.begin();
    for (; entry != m_outgoing.end(); ++entry)
        if (entry->second->pictureId() == pictureId && entry->second->largePictureRequest()) break;
    if (entry == m_outgoing.end()) {
        ORV_LOG(5) << className
                   << ": Ignoring request to accept outgoing large picture for unknown or wrong kind of outgoing "
                      "picture transfer pictureId="
                   << pictureId;
        return {};
    }
    boost::shared_ptr<detail::OutgoingFile> const file = entry->second;
    // Let go twice (a second tap, a second UI): the first goes on.
    if (file->state() != detail::OutgoingFile::State::Offered) {
        ORV_LOG(5) << className << ": Ignoring late request to accept outgoing large pictureId=" << pictureId
                   << " already under way: " << *file;
        return {true, boost::none};
    }
    ORV_LOG(5) << className << ": Local user accepted outgoing large pictureId=" << pictureId
               << " with extended picture mechanism for " << *file;
    // The acceptance goes ahead of the picture's chunks: nothing of the backlog may wait before it.
    if (m_backlog.kept() != 0) m_backlog.retry();
    if (m_backlog.kept() != 0) {
        ORV_LOG(3) << className << ": The store keeps answers waiting; the request for pictureId=" << pictureId
                   << " waits";
        return {};
    }
    // Who let it go last hears what becomes of it.
    file->setAccepter({});
    std::uint64_t const failures = m_database.m_database.storeFailures();
    try {
        data::PictureTransfer const picture(m_database, pictureId);
        if (!picture.small->path || !picture.largeAdvertisedSize) {
            ORV_LOG(2) << className << ": Refusing large picture request without recorded path and/or size for "
                       << *file;
            throw orv::db::db_error("wrong state");
        }
        std::string const& path = *picture.small->path;
        boost::optional<DirectoryWhitelist::SymlinkRules> rules;
        if (!m_config.transmitWhitelist.isWhitelisted(path, rules)) {
            ORV_LOG(2) << className << ": Original file no longer passes transmit whitelist";
            throw detail::OutgoingFile::prep_failed(Reason::AccessDenied);
        }
        detail::OutgoingFile::Source source = detail::OutgoingFile::openSource(path, rules);
        std::uint32_t size = 0;
        if (!detail::fileSize(*source, size)) {
            int const code = errno;
            ORV_LOG(2) << className << ": Can't get size of file for outgoing transfer: " << std::strerror(code);
            throw detail::OutgoingFile::prep_failed(code == EFBIG ? Reason::FileNotFound : Reason::ReadError);
        }
        if (size != *picture.largeAdvertisedSize) {
            ORV_LOG(4) << className
                       << ": Refusing to allow request for large picture for which the current size=" << size
                       << " changed from advertised size=" << *picture.largeAdvertisedSize;
            throw detail::OutgoingFile::prep_failed(Reason::FileNotFound);
        }
        file->stage(m_imageProcessor, path, std::move(source), m_config.stagingDirectory,
                    m_config.transmit.permissions(), m_config.transmit.maxSize);
    } catch (detail::OutgoingFile::prep_failed const& e) {
        // A copy this phone's storage refuses ends nothing: the request waits to be let go again.
        if (e.reason == Reason::StorageFull || e.reason == Reason::StorageError) {
            ORV_LOG(4) << className << ": This phone's storage can't take pictureId=" << pictureId
                       << " for sending now (abortReason=" << e.reason << "); the request for it waits";
            return {false, e.reason};
        }
        ORV_LOG(2) << className << ": Can't open and prepare pictureId=" << pictureId
                   << " for outgoing transfer: " << e.what();
        prv_sendErrorFor(*file, ErrorCode::Interrupted);
        m_outgoing.erase(entry);
        prv_abortRecord(*file, e.reason);
        return {};
    } catch (orv::db::db_error const& e) {
        // A store that fails for now ends nothing: the request waits for the user to accept it again.
        if (m_database.m_database.storeFailures() != failures) {
            ORV_LOG(3) << className << ": The store can't read pictureId=" << pictureId
                       << " now; the request for it waits: " << e.what();
            return {};
        }
        ORV_LOG(2) << className << ": Can't find (valid) database record of pictureId=" << pictureId
                   << "; ignoring acceptance: " << e.what();
        prv_sendErrorFor(*file, ErrorCode::Interrupted);
        m_outgoing.erase(entry);
        prv_abortRecord(*file, Reason::ReadError);
        return {};
    }
    prv_acceptedByReceiver(entry, file->fileSize());
    // Its acceptance or its first chunks met this phone's storage's fault: it waits again.
    if (file->state() == detail::OutgoingFile::State::Offered && file->interruption())
        return {false, file->interruption()};
    file->setAccepter(std::move(later));
    return {true, boost::none};
}

}  // namespace pav::core
