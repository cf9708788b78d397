// Files and pictures this phone sends: the offer, its records, datagrams, chunks against delivery
// reports, and completion. File names, paths and descriptions stay out of the log and the metrics.
#include "pavcore/core/core/FileTransferManager.h"

#include "pavcore/core/core/FileTransferManagerOffer.h"

#include "pavcore/core/core/detail/ImageProcessor.h"
#include "pavcore/core/core/detail/OutgoingFile.h"
#include "pavcore/core/core/detail/fileSize.h"
#include "pavcore/core/core/detail/storageReason.h"
#include "pavcore/core/core/detail/transferNames.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/OpenFile.h"

#include <boost/filesystem/path.hpp>
#include <boost/make_shared.hpp>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace pav::core {

namespace {

using namespace detail::transfer;
constexpr std::uint32_t chunkSize = detail::TransferrableFile::st_chunkSize;

std::string lastComponent(std::string const& path) { return boost::filesystem::path(path).filename().string(); }

char const* mechanismName(FileTransferManager::BaseMechanism::type mechanism) {
    switch (mechanism) {
    case FileTransferManager::BaseMechanism::Datagram: return "Datagram";
    case FileTransferManager::BaseMechanism::Chunked: return "Chunked";
    default: return "Extended";
    }
}

// The picture rules and base mechanism by the peer's client version, built once.
struct VersionRules {
    detail::ImageProcessor::Rules rules;
    FileTransferManager::BaseMechanism::type mechanism;
};
VersionRules const& rulesFor(std::uint32_t version) {
    static VersionRules const old{{480, 480, 15360, {35, 25, 10}}, FileTransferManager::BaseMechanism::Datagram};
    static VersionRules const v25{{333, 333, 15360, {35, 25, 10}}, FileTransferManager::BaseMechanism::Chunked};
    static VersionRules const current{{640, 480, 56320, {35, 25, 10}}, FileTransferManager::BaseMechanism::Extended};
    if (version < 517) return old;
    return version == 517 ? v25 : current;
}

}  // namespace

bool FileTransferManager::OutgoingOffer::commit() {
    if (committed) {
        ORV_LOG(4) << className << ": Refusing to commit outgoing records twice";
        return false;
    }
    // A failed attempt is not repeated when the offer is dropped.
    committed = true;
    db::MasterDb& database = manager.m_database;
    try {
        boost::optional<data::FileTransfer> main;
        boost::optional<data::FileTransfer> small;
        boost::optional<data::PictureTransfer> picture;
        boost::optional<data::TextMessage> message;
        {
            orv::db::OwnTransaction transaction(database.m_database);
            std::string const name = lastComponent(path);
            main.emplace(data::FileTransfer::create(database, conversation.id, peer, false, path, contentType,
                                                    description, name, size, state, abortReason, sentSize,
                                                    remoteParticipantId));
            if (isPicture && mechanism == BaseMechanism::Chunked && state != State::Aborted)
                small.emplace(data::FileTransfer::create(database, conversation.id, peer, false, path, contentType,
                                                         description, name, smallSize, State::Done, boost::none,
                                                         smallSize ? *smallSize : 0));
            if (isPicture) {
                picture.emplace(data::PictureTransfer::create(
                    database, small ? small->id : main->id,
                    small ? boost::optional<std::int64_t>(main->id) : boost::none, largeUri, largeAdvertisedSize));
            }
            data::Participant const local = data::Participant::addLocalUser(database, conversation);
            message.emplace(
                database, conversation, local, false,
                isPicture ? data::TextMessage::Type::PictureTransfer : data::TextMessage::Type::FileTransfer,
                std::string(), isPicture ? picture->id : main->id);
            transaction.commit();
        }
        if (smallPicture) {
            std::int64_t const smallId = small ? small->id : main->id;
            if (!detail::TransferrableFile::writeEntireFile(manager.prv_autoReceivePath(smallId),
                                                            manager.m_config.autoReceive.permissions(), *smallPicture,
                                                            boost::none))
                ORV_LOG(4) << className << ": Can't write outgoing small picture data of size=" << smallPicture->size()
                           << "; ignoring";
        }
        manager.prv_notifyAdded(*main, picture ? &*picture : nullptr, conversation, *message);
        ORV_LOG(6) << className << ": Emitting metrics for outgoing file transfer for remote PIN=" << peer;
        if (manager.m_metrics.message)
            manager.m_metrics.message(manager.m_identity.pin.text(), peer.text(), static_cast<int>(manager.prv_now()));
        fileTransferId = main->id;
        pictureTransferId = picture ? picture->id : 0;
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't record outgoing transfer; failing and ignoring request: " << e.what();
        return false;
    }
}

void FileTransferManager::sendFiles(std::string const& path, data::Conversation& conversation,
                                    Participants const& participants, std::string const& description) {
    for (auto const& participant : participants) {
        if (!participant) continue;
        prv_initiate(path, conversation, *participant, description);
    }
}

bool FileTransferManager::prv_initiate(std::string const& path, data::Conversation& conversation,
                                       data::Participant const& participant, std::string description) {
    for (std::size_t at = description.find(zeroWidthSpace); at != std::string::npos;
         at = description.find(zeroWidthSpace, at + 1))
        description.replace(at, zeroWidthSpace.size(), " ");
    OutgoingOffer offer(*this, path, conversation, description);
    data::User const& user = *participant.user;
    std::string const userText = user.uri().text();
    // The address of a user without a PIN holds the zero PIN: the user's own PINs say.
    if (user.pins().empty()) {
        ORV_LOG(4) << className << ": Refusing to initiate file transfer to " << userText << " without a PIN.";
        // The attempt is still recorded, against the participant itself.
        offer.remoteParticipantId = participant.id;
        offer.fail(Reason::GeneralFailure);
        return false;
    }
    offer.peer = *user.pins().begin();
    ORV_LOG(5) << className << ": Attempting to initiate transfer to " << userText << " using PIN=" << offer.peer;
    offer.contentType = contentTypeOf(path);
    try {
        boost::optional<DirectoryWhitelist::SymlinkRules> rules;
        if (!m_config.transmitWhitelist.isWhitelisted(path, rules)) {
            ORV_LOG(2) << className << ": File does not pass the transmit whitelist";
            offer.fail(Reason::AccessDenied);
            return false;
        }
        detail::OutgoingFile::Source source = detail::OutgoingFile::openSource(path, rules);
        std::uint32_t size = 0;
        if (!detail::fileSize(*source, size)) {
            int const code = errno;
            ORV_LOG(2) << className << ": Can't stat() file for outgoing transfer: " << std::strerror(code);
            offer.fail(code == EFBIG ? Reason::TooLarge : Reason::ReadError);
            return false;
        }
        if (size > m_config.pictureSourceMaxSize) {
            ORV_LOG(4) << className << ": Outgoing file size=" << size
                       << " exceeds even picture sourceMaxSize=" << m_config.pictureSourceMaxSize;
            offer.size = size;
            offer.fail(Reason::TooLarge);
            return false;
        }
        if (!prv_chooseMechanism(offer, user.clientVersion() < 0 ? 0 : std::uint32_t(user.clientVersion()), userText,
                                 *source, size))
            return false;
        if (prv_tooMany()) {
            offer.fail(Reason::TooMany);
            return false;
        }
        std::uint32_t const fileId = static_cast<std::uint32_t>(m_idGenerator.next());
        switch (offer.mechanism) {
        case BaseMechanism::Datagram: return prv_sendDatagram(offer, *source, fileId);
        case BaseMechanism::Extended: {
            bool const sent = prv_sendExtendedPicture(offer, fileId, size);
            if (sent) {
                ORV_LOG(5) << className << ": Sent small picture as mechanism=PictureExtended for fileId=" << fileId;
                prv_emitPictureSent(path, size, offer.smallPicture ? std::uint32_t(offer.smallPicture->size()) : 0);
            } else {
                ORV_LOG(2) << className
                           << ": Couldn't send small image via mechanism=PictureExtended for fileId=" << fileId;
                if (!offer.committed) offer.fail(Reason::GeneralFailure);
            }
            return sent;
        }
        case BaseMechanism::Chunked: {
            bool const sent = prv_sendChunked(offer, std::move(source), rules, fileId);
            if (sent && offer.isPicture)
                prv_emitPictureSent(path, size, offer.smallPicture ? std::uint32_t(offer.smallPicture->size()) : 0);
            return sent;
        }
        }
        return false;
    } catch (detail::OutgoingFile::prep_failed const& e) {
        ORV_LOG(2) << className << ": Can't open file for outgoing transfer: " << e.what();
        offer.fail(e.reason);
        offer.isPicture = detail::ImageProcessor::isSupportedMimeType(offer.contentType);
        if (offer.committed && offer.fileTransferId != 0) {
            data::FileTransfer::Update update(offer.fileTransferId);
            update.setState(State::Aborted, e.reason);
            prv_updateRecord(update, offer.pictureTransferId);
        }
        return false;
    }
}

bool FileTransferManager::prv_chooseMechanism(OutgoingOffer& offer, std::uint32_t version, std::string const& user,
                                              orv::os::OpenFile const& source, std::uint32_t size) {
    VersionRules const& chosen = rulesFor(version);
    std::string data;
    std::string mimeType;
    bool converted = false;
    if (m_imageProcessor.fitPictureData("outgoing", source, chosen.rules, data, mimeType, converted)) {
        offer.isPicture = true;
        offer.contentType = mimeType;
        offer.resized = converted;
        offer.smallPicture = data;
        offer.setMechanism(chosen.mechanism);
        ORV_LOG(5) << className << ": Determined that file size=" << size << " of contentType=\"" << mimeType
                   << "\" will be sent using mechanism=Picture" << mechanismName(chosen.mechanism) << "; obtained "
                   << (converted ? "resized" : "original") << " small picture size=" << data.size();
        if (data.size() < 2) {
            ORV_LOG(4) << className << ": Resizing file size=" << size
                       << " created too small a picture (size=" << data.size() << "); failing";
            offer.fail(Reason::GeneralFailure);
            return false;
        }
        return true;
    }
    offer.isPicture = false;
    std::string const& type = offer.contentType;
    BaseMechanism::type mechanism = BaseMechanism::Chunked;
    if (type == "text/x-vcard" || type == "text/x-vcalendar") {
        if (version < 2560) {
            mechanism = BaseMechanism::Datagram;
            ORV_LOG(5) << className << ": Forced to send file size=" << size << " via mechanism=FileDatagram to "
                       << user << " with clientVersion=" << version
                       << " so that it can auto-accept file of MIME type=" << type;
        } else if (size <= chunkSize) {
            mechanism = BaseMechanism::Datagram;
            ORV_LOG(5) << className << ": Elected to send file size=" << size << " via mechanism=FileDatagram to "
                       << user << " with clientVersion=" << version
                       << " so that it can auto-accept file of MIME type=" << type;
        } else {
            ORV_LOG(5) << className << ": Forced to send file size=" << size << " via mechanism=FileChunked to " << user
                       << " with clientVersion=" << version << " even though MIME type=" << type
                       << " since it is larger than the FileDatagram maximum size";
        }
    } else {
        mechanism = version >= 517 ? BaseMechanism::Chunked : BaseMechanism::Datagram;
    }
    if (mechanism == BaseMechanism::Datagram && version < 2560) {
        bool accepted;
        if (type == "text/x-vcalendar")
            accepted = version >= 1536;
        else if (type == "text/x-vcard")
            accepted = version >= 514;
        else
            accepted = type.compare(0, 6, "audio/") == 0 || type.compare(0, 6, "image/") == 0;
        if (!accepted) {
            ORV_LOG(5) << className << ": Refusing to send file size=" << size << " via mechanism=FileDatagram to "
                       << user << " with clientVersion=" << version << " that cannot accept file of MIME type=" << type;
            offer.fail(Reason::GeneralFailure);
            return false;
        }
    }
    offer.setMechanism(mechanism);
    ORV_LOG(5) << className << ": Determined that file size=" << size << " of contentType=\"" << type
               << "\" will be sent using mechanism=File" << mechanismName(mechanism);
    return true;
}

bool FileTransferManager::prv_sendDatagram(OutgoingOffer& offer, orv::os::OpenFile const& source,
                                           std::uint32_t fileId) {
    Key const key(offer.peer, fileId);
    if (m_incoming.count(key) || m_outgoing.count(key)) {
        ORV_LOG(2) << className << ": Can't initiate outgoing transfer because fileId=" << fileId
                   << "collided with existing request; failing request";
        offer.fail(Reason::GeneralFailure);
        return false;
    }
    std::string data;
    if (offer.isPicture) {
        data = *offer.smallPicture;
    } else {
        std::uint32_t size = 0;
        if (!detail::fileSize(source, size)) {
            offer.fail(Reason::ReadError);
            return false;
        }
        offer.size = size;
        detail::OutgoingFile::readForDatagram(data, source, offer.path, size);
    }
    offer.size = static_cast<std::uint32_t>(data.size());
    Blob const blob(offer.contentType, std::uint32_t(data.size()), fileId, 0, Type::Datagram, lastComponent(offer.path),
                    data, offer.conversation.externalId, boost::none, offer.description);
    Reason::type failure = Reason::GeneralFailure;
    if (prv_sendBlob(blob, offer.peer, &failure) == 0) {
        ORV_LOG(2) << className << ": Can't send datagram fileId=" << fileId;
        offer.fail(failure);
        return false;
    }
    ORV_LOG(5) << className << ": Sent datagram fileId=" << fileId;
    offer.setResult(State::Done);
    offer.sentSize = static_cast<std::uint32_t>(data.size());
    if (offer.isPicture) {
        std::uint32_t raw = 0;
        detail::fileSize(source, raw);
        prv_emitPictureSent(offer.path, raw, std::uint32_t(data.size()));
    }
    return true;
}

bool FileTransferManager::prv_sendChunked(OutgoingOffer& offer, std::unique_ptr<orv::os::OpenFile> source,
                                          boost::optional<DirectoryWhitelist::SymlinkRules> const&,
                                          std::uint32_t fileId) {
    offer.setResult(State::Offered);
    {
        std::uint32_t size = 0;
        if (detail::fileSize(*source, size)) offer.size = size;
    }
    if (!offer.commit()) return false;
    // Throws prep_failed, which the caller records on the committed record.
    auto file = boost::shared_ptr<detail::OutgoingFile>(new detail::OutgoingFile(
        m_imageProcessor, offer.conversation.id, offer.fileTransferId, offer.pictureTransferId, 0, offer.path,
        std::move(source), m_config.stagingDirectory, m_config.transmit.permissions(), offer.peer, fileId,
        offer.contentType, m_config.transmit.maxSize));
    auto entry = prv_addOutgoing(file, true);
    if (entry == m_outgoing.end()) return false;
    auto const request = std::make_shared<Blob const>(file->mimeType(), file->fileSize(), fileId, 0, Type::Request,
                                                      lastComponent(offer.path), offer.smallPicture,
                                                      offer.conversation.externalId, boost::none, offer.description);
    Reason::type failure = Reason::GeneralFailure;
    std::uint32_t const id = prv_sendBlob(*request, offer.peer, &failure);
    if (id == 0) {
        ORV_LOG(2) << className << ": Can't send file transfer request for " << *file;
        prv_abortRecord(*file, failure);
        m_outgoing.erase(entry);
        return false;
    }
    file->offeredAs(request, id);
    prv_armTimer(*file, false, m_config.offeredTimeout);
    return true;
}

FileTransferManager::OutgoingMap::iterator FileTransferManager::prv_addOutgoing(
    boost::shared_ptr<detail::OutgoingFile> const& file, bool notify) {
    // A file that answers a large-picture request has no size until the user lets it go.
    if (!file->largePictureRequest()) {
        data::FileTransfer::Update update(file->recordId());
        update.totalSize = file->fileSize();
        if (notify)
            prv_updateRecord(update, file->pictureId());
        else
            data::FileTransfer::update(m_database, update);
    }
    auto const inserted = m_outgoing.emplace(Key(file->peer(), file->fileId()), file);
    if (inserted.second) return inserted.first;
    ORV_LOG(2) << className << ": Can't initiate outgoing transfer because fileId=" << file->fileId()
               << "collided with existing " << *inserted.first->second << "; failing request";
    prv_abortRecord(*file, Reason::GeneralFailure);
    return m_outgoing.end();
}

void FileTransferManager::prv_acceptedByReceiver(OutgoingMap::iterator entry,
                                                 boost::optional<std::uint32_t> const& finalSize) {
    detail::OutgoingFile& file = *entry->second;
    if (!file.acceptedByReceiver()) {
        ORV_LOG(5) << className << ": Ignorning illegal acceptance of " << file << " in wrong state";
        return;
    }
    boost::shared_ptr<detail::OutgoingFile> const keep = entry->second;
    // A larger picture's acceptance goes now, ahead of its chunks, or the picture waits again.
    Reason::type failure = Reason::GeneralFailure;
    if (file.largePictureRequest() &&
        !prv_respondWithIndicator(file, Type::RequestAccepted, PictureIndicator::LargeAccepted, file.fileSize(),
                                  &failure)) {
        if (prv_awaitAcceptanceAgain(file, failure)) return;
        prv_abortRecord(file, Reason::GeneralFailure);
        m_outgoing.erase(entry);
        return;
    }
    data::FileTransfer::Update update(file.recordId());
    update.setState(State::Progressing);
    if (finalSize) update.totalSize = *finalSize;
    prv_updateRecord(update, file.pictureId());
    if (!prv_sendChunks(file)) {
        m_outgoing.erase(Key(file.peer(), file.fileId()));
        return;
    }
    if (file.state() != detail::OutgoingFile::State::Offered) prv_armTimer(file, false, m_config.progressingTimeout);
}

bool FileTransferManager::prv_awaitAcceptanceAgain(detail::OutgoingFile& file, Reason::type reason) {
    if (!file.largePictureRequest() || (reason != Reason::StorageFull && reason != Reason::StorageError)) return false;
    // What the peer has of it stays: sent again from the first chunk, the peer drops what it has.
    detail::OutgoingFile::Accepter const accepter = file.awaitAcceptance(reason);
    data::FileTransfer::Update update(file.recordId());
    update.setState(State::Offered);
    update.bytesTransferred = 0;
    prv_updateRecord(update, file.pictureId());
    prv_armTimer(file, false, m_config.offeredTimeout);
    if (accepter) accepter(reason);
    return true;
}

bool FileTransferManager::prv_sendChunks(detail::OutgoingFile& file) {
    std::uint32_t const before = file.nextOffset();
    bool sentAny = false;
    while (file.state() == detail::OutgoingFile::State::Progressing && file.inFlight().size() < 5) {
        Reason::type failure = Reason::GeneralFailure;
        if (!prv_sendNextChunk(file, failure)) {
            if (prv_awaitAcceptanceAgain(file, failure)) return true;
            ORV_LOG(5) << className << ": Can't send chunk; aborting " << file << " with abortReason=" << failure;
            prv_sendErrorFor(file, ErrorCode::Interrupted);
            prv_abortRecord(file, failure);
            return false;
        }
        sentAny = true;
    }
    if (sentAny) {
        std::uint32_t const sent = file.nextOffset();
        std::uint32_t const total = file.fileSize();
        ORV_LOG(6) << file << ": Sent " << sent << " / " << total
                   << " bytes: " << (total == 0 ? 100 : std::uint64_t(sent) * 100 / total) << "%";
        (void)before;
        data::FileTransfer::Update update(file.recordId());
        update.bytesTransferred = sent;
        prv_updateRecord(update, file.pictureId());
    }
    return true;
}

bool FileTransferManager::prv_sendNextChunk(detail::OutgoingFile& file, Reason::type& failure) {
    std::uint32_t const offset = file.nextOffset();
    std::uint16_t sequence = 0;
    std::string data;
    auto slot = file.readNextChunk(sequence, data);
    if (slot == file.inFlight().end()) {
        ORV_LOG(4) << className << ": Can't read chunk from " << file;
        failure = Reason::ReadError;
        return false;
    }
    ORV_LOG(5) << file << ": Sending " << data.size() << " bytes [" << offset << ", " << offset + data.size()
               << ") as sequence=" << sequence;
    std::uint32_t const id =
        prv_sendChunk(file.peer(), file.fileId(), file.mimeType(), data, sequence, file.chunkCount(), &failure);
    if (id == 0) {
        ORV_LOG(4) << className << ": Can't send chunk sequence=" << sequence << " for " << file;
        return false;
    }
    *slot = id;
    file.sentAs(id, sequence);
    return true;
}

std::uint32_t FileTransferManager::prv_sendChunk(orv::pin::Pin const& peer, std::uint32_t fileId,
                                                 std::string const& contentType, std::string const& data,
                                                 std::uint16_t sequence, std::uint16_t total, Reason::type* failure) {
    Blob const chunk(contentType, 0, fileId, (std::uint32_t(sequence) << 16) | total, Type::Chunk, boost::none,
                     boost::none, boost::none, boost::none, boost::none,
                     std::make_unique<orv::orv_im::FileSlice>(data, 0, std::uint32_t(data.size())));
    return prv_sendBlob(chunk, peer, failure);
}

void FileTransferManager::receiveDeliveryInfo(orv::qmt::DeliveryInfo const& info) {
    if (info.type == orv::qmt::DeliveryInfo::Acked) return;
    try {
        for (auto entry = m_outgoing.begin(); entry != m_outgoing.end();) {
            boost::shared_ptr<detail::OutgoingFile> const file = entry->second;
            file->offerReported(info.messageId);
            if (file->deliveryReported(info.messageId) && info.type == orv::qmt::DeliveryInfo::Error) {
                // A datagram the store's loss kept from going: this phone's storage ended it.
                Reason::type const reason =
                    info.storeLoss ? detail::storeLossReason(*info.storeLoss) : Reason::GeneralFailure;
                if (prv_awaitAcceptanceAgain(*file, reason)) {
                    ++entry;
                    continue;
                }
                ORV_LOG(4) << *file << ": Transfer aborted by QMT delivery failure: " << info
                           << "; treating as abortReason=" << reason;
                prv_abortRecord(*file, reason);
                prv_sendErrorFor(*file, ErrorCode::Interrupted);
                entry = m_outgoing.erase(entry);
                continue;
            }
            if (!prv_sendChunks(*file)) {
                entry = m_outgoing.erase(entry);
                continue;
            }
            ++entry;
        }
    } catch (std::exception const& e) {
        ORV_LOG(2) << className << ": Failed to handle " << info << ": " << e.what();
    }
}

void FileTransferManager::resendUnreported() {
    for (auto entry = m_outgoing.begin(); entry != m_outgoing.end();) {
        boost::shared_ptr<detail::OutgoingFile> const file = entry->second;
        if (auto const request = file->unreportedOffer()) {
            ORV_LOG(5) << *file << ": Offering again; the transport lost the offer's report";
            Reason::type failure = Reason::GeneralFailure;
            std::uint32_t const id = prv_sendBlob(*request, file->peer(), &failure);
            if (id == 0) {
                ORV_LOG(2) << className << ": Can't send file transfer request again for " << *file;
                prv_abortRecord(*file, failure);
                entry = m_outgoing.erase(entry);
                continue;
            }
            file->offeredAs(request, id);
        }
        std::vector<std::uint16_t> const sequences = file->takeUnreported();
        if (!sequences.empty())
            ORV_LOG(5) << *file << ": Sending again " << sequences.size()
                       << " chunk(s) whose reports the transport lost";
        Reason::type failure = Reason::GeneralFailure;
        bool sent = true;
        for (std::uint16_t const sequence : sequences) {
            std::string data;
            auto const slot = file->readChunkAgain(sequence, data);
            if (slot == file->inFlight().end()) {
                failure = Reason::ReadError;
                sent = false;
                break;
            }
            std::uint32_t const id = prv_sendChunk(file->peer(), file->fileId(), file->mimeType(), data, sequence,
                                                   file->chunkCount(), &failure);
            if (id == 0) {
                sent = false;
                break;
            }
            *slot = id;
            file->sentAs(id, sequence);
        }
        if (!sent && prv_awaitAcceptanceAgain(*file, failure)) {
            ++entry;
            continue;
        }
        if (!sent) {
            ORV_LOG(5) << className << ": Can't send chunk again; aborting " << *file
                       << " with abortReason=" << failure;
            prv_sendErrorFor(*file, ErrorCode::Interrupted);
            prv_abortRecord(*file, failure);
            entry = m_outgoing.erase(entry);
            continue;
        }
        ++entry;
    }
}

void FileTransferManager::prv_receiveDatagramReceived(Blob const& message, orv::pin::Pin const& pin) {
    auto entry = m_outgoing.find(Key(pin, message.fileId()));
    if (entry == m_outgoing.end()) {
        prv_failUnknown(message, pin);
        return;
    }
    detail::OutgoingFile& file = *entry->second;
    if (!file.receivedByReceiver()) {
        ORV_LOG(5) << className << ": Ignorning illegal completion notification for " << file << " in wrong state";
        return;
    }
    data::FileTransfer::Update update(file.recordId());
    update.setState(State::Done);
    prv_updateRecord(update, file.pictureId());
    m_outgoing.erase(entry);
}

void FileTransferManager::prv_emitPictureSent(std::string const& path, std::uint32_t rawSize, std::uint32_t sentSize) {
    if (!m_metrics.pictureSent) return;
    std::string extension = boost::filesystem::path(path).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    m_metrics.pictureSent(rawSize, sizeCategory(rawSize), sentSize, extension);
}

}  // namespace pav::core
