// File and picture transfers in progress: offers made and received, chunks in both directions,
// higher-quality pictures, cancellation, errors and time-outs, and the records the UI shows.
#ifndef PAV_CORE_FILETRANSFERMANAGER_H
#define PAV_CORE_FILETRANSFERMANAGER_H

#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/core/FileTransferReceiver.h"
#include "pavcore/core/core/detail/StoreBacklog.h"
#include "pavcore/core/core/detail/TransferBacklog.h"
#include "pavcore/core/data/FileTransfer.h"
#include "runtime/os/Permissions.h"
#include "runtime/pin/Pin.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io
namespace orv::orv_im {
class FileTransferBlob;
}
namespace pav::db {
class MasterDb;
}
namespace pav::data {
class Conversation;
class IdGenerator;
class Participant;
class PictureTransfer;
class Profile;
class TextMessage;
}  // namespace pav::data

namespace pav::core {

class ConversationManager;
class QmtVazozizur;
class UiVazozizur;

namespace detail {
class ImageProcessor;
class IncomingFile;
class OutgoingFile;
class TransferrableFile;

// Owner, group, mode and maximum size of the files a transfer creates.
struct FilePolicy {
    std::uint32_t uid;
    std::uint32_t gid;
    std::uint32_t mode;
    std::uint32_t maxSize;

    orv::os::Permissions permissions() const { return orv::os::Permissions(mode, uid, gid); }
};
}  // namespace detail

class FileTransferManager : public FileTransferReceiver {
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
    using Filter = TransferFilter;

    // A transfer as the UI names it: a picture by its picture record, a file by its file record.
    struct TransferId {
        std::int64_t recordId = 0;
        std::int64_t pictureRecordId = 0;
        bool operator==(TransferId const& other) const {
            return pictureRecordId == other.pictureRecordId && (pictureRecordId != 0 || recordId == other.recordId);
        }
    };

    struct BaseMechanism {
        enum type : std::uint32_t { Datagram = 0, Chunked = 1, Extended = 2 };
    };
    // What a receiver makes of a Request.
    struct Mechanism {
        enum type : std::uint32_t {
            Invalid = 0,
            FileChunked = 1,
            PictureChunkedSmall = 2,
            PictureChunkedBoth = 3,
            PictureExtendedSmall = 4,
            PictureExtendedBoth = 5,
        };
    };
    // The codes an Error message carries in its blobId.
    struct ErrorCode {
        enum type : std::uint32_t {
            Expired = 1,
            Interrupted = 2,
            FileTransferDisabled = 3,
            FailedWritingToFile = 4,
            FileNotFound = 5,
        };
    };
    struct PictureIndicator {
        enum type : std::int32_t {
            NoLarger = 1,
            LargerOffered = 2,
            RequestLarge = 3,
            LargeAccepted = 4,
            LargeDeclined = 5
        };
    };

    struct Config {
        std::uint32_t maxConcurrentTransfers = 100;
        boost::posix_time::time_duration offeredTimeout = boost::posix_time::seconds(3600);
        boost::posix_time::time_duration progressingTimeout = boost::posix_time::seconds(3600);
        std::string stagingDirectory;
        std::uint32_t stagingMode = 0700;
        detail::FilePolicy transmit{0, 0, 0400, 6291456};
        DirectoryWhitelist transmitWhitelist{std::vector<std::string>()};
        std::uint32_t pictureSourceMaxSize = 20971520;
        DirectoryWhitelist receiveWhitelist{std::vector<std::string>()};
        detail::FilePolicy receive{0, 0, 0660, 6291456};
        std::string autoReceiveDirectory;
        std::uint32_t autoReceiveDirectoryMode = 0711;
        detail::FilePolicy autoReceive{0, 0, 0644, 196608};
        std::uint32_t pictureMaxSmallSize = 65536;
    };

    // The usage events; the root binds them to the metrics emitter. They never get a file name or
    // a description.
    struct Metrics {
        // (sender PIN, receiver PIN, seconds since the epoch)
        std::function<void(std::string const& sender, std::string const& receiver, int time)> message;
        std::function<void(unsigned rawSize, std::string const& sizeCategory, unsigned sizeSent,
                           std::string const& fileExtension)>
            pictureSent;
    };

    using Participants = std::vector<std::unique_ptr<data::Participant>>;
    using AbortReason = data::FileTransfer::AbortReason;

    // Throws boost::filesystem::filesystem_error ("Not absolute path") and pav::core::init_error.
    FileTransferManager(orv::io::AsyncLoop& loop, data::Profile& identity, db::MasterDb& database, Metrics metrics,
                        QmtVazozizur& qmtVazozizur, UiVazozizur& uiVazozizur, ConversationManager& conversationManager,
                        data::IdGenerator& idGenerator, detail::ImageProcessor& imageProcessor, Config const& config);
    // Drops every transfer without a message or a record change; the next start marks them failed.
    ~FileTransferManager() override;
    FileTransferManager(FileTransferManager const&) = delete;
    FileTransferManager& operator=(FileTransferManager const&) = delete;

    // UI requests and the server link's calls.
    void sendFiles(std::string const& path, data::Conversation& conversation, Participants const& participants,
                   std::string const& description);
    void receive(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin) override;
    void receiveDeliveryInfo(orv::qmt::DeliveryInfo const& info) override;
    // The transport lost the delivery reports of what it had: the chunks in flight go again (the
    // receiver drops those it has).
    void resendUnreported();
    void acceptFileTransfer(std::int64_t recordId, std::string const& path);
    void acceptPicture(std::int64_t pictureId);
    void requestHigherQualityPicture(std::int64_t pictureId);
    // How the user's letting a larger picture go went: it goes (its peer told; its records may wait
    // for the store), or the request waits to be let go again: this phone's storage refused its
    // copy or its first chunks (storage: StorageFull or StorageError), or the store failed to read it.
    struct Acceptance {
        bool goes = false;
        boost::optional<AbortReason::type> storage;
    };
    // Should its chunks meet this phone's storage's fault later, the picture waits to be let go
    // again, its peer told nothing, and `later` hears why.
    Acceptance acceptHigherQualityPicture(std::int64_t pictureId, std::function<void(AbortReason::type)> later = {});
    // True once the transfer ended (its peer told); its record may wait for the store.
    bool cancelFileTransfer(std::int64_t recordId);
    bool cancelPicture(std::int64_t pictureId);
    // Never inside a database transaction: the clean-up refuses to run in one.
    void cancelAndRemoveUnreferenced(AbortReason::type reason, Filter const& filter);

    // The limit the "maxFileTransfers" global shows.
    std::uint32_t maxConcurrentTransfers() const { return m_config.maxConcurrentTransfers; }
    Config const& config() const { return m_config; }
    std::size_t incomingCount() const { return m_incoming.size(); }
    std::size_t outgoingCount() const { return m_outgoing.size(); }

    // The MIME type of a file name by its extension.
    static std::string contentTypeOf(std::string const& path);
    // "<100KB" ... ">=3MB".
    static char const* sizeCategory(std::uint32_t size);

private:
    struct KeyLess {
        bool operator()(std::pair<orv::pin::Pin, std::uint32_t> const& a,
                        std::pair<orv::pin::Pin, std::uint32_t> const& b) const {
            if (a.first.text() != b.first.text()) return a.first.text() < b.first.text();
            return a.second < b.second;
        }
    };
    using Key = std::pair<orv::pin::Pin, std::uint32_t>;
    using IncomingMap = std::map<Key, boost::shared_ptr<detail::IncomingFile>, KeyLess>;
    using OutgoingMap = std::map<Key, boost::shared_ptr<detail::OutgoingFile>, KeyLess>;
    class OutgoingOffer;
    struct Received;

    // Outgoing.
    bool prv_initiate(std::string const& path, data::Conversation& conversation, data::Participant const& participant,
                      std::string description);
    bool prv_chooseMechanism(OutgoingOffer& offer, std::uint32_t version, std::string const& user,
                             orv::os::OpenFile const& source, std::uint32_t size);
    bool prv_sendDatagram(OutgoingOffer& offer, orv::os::OpenFile const& source, std::uint32_t fileId);
    bool prv_sendChunked(OutgoingOffer& offer, std::unique_ptr<orv::os::OpenFile> source,
                         boost::optional<DirectoryWhitelist::SymlinkRules> const& rules, std::uint32_t fileId);
    bool prv_sendExtendedPicture(OutgoingOffer& offer, std::uint32_t fileId, std::uint32_t sourceSize);
    OutgoingMap::iterator prv_addOutgoing(boost::shared_ptr<detail::OutgoingFile> const& file, bool notify);
    void prv_acceptedByReceiver(OutgoingMap::iterator entry, boost::optional<std::uint32_t> const& finalSize);
    // False when the transfer ended (its entry to be erased); a larger picture this phone's storage
    // interrupted goes on, waiting to be let go again.
    bool prv_sendChunks(detail::OutgoingFile& file);
    // A larger picture whose send met this phone's storage's fault (reason) waits to be let go again,
    // its peer told nothing: true, or false for any other file or reason.
    bool prv_awaitAcceptanceAgain(detail::OutgoingFile& file, AbortReason::type reason);
    // False with the reason of its end: the staging file's read, this phone's store, or the send.
    bool prv_sendNextChunk(detail::OutgoingFile& file, AbortReason::type& failure);
    std::uint32_t prv_sendChunk(orv::pin::Pin const& peer, std::uint32_t fileId, std::string const& contentType,
                                std::string const& data, std::uint16_t sequence, std::uint16_t total,
                                AbortReason::type* failure = nullptr);
    void prv_receiveDatagramReceived(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    void prv_emitPictureSent(std::string const& path, std::uint32_t rawSize, std::uint32_t sentSize);
    // The message id of a send that went out or was queued; 0 for a failed one, and in failure the
    // reason of one that this phone's store failed (full or failing).
    std::uint32_t prv_sendBlob(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin,
                               AbortReason::type* failure = nullptr);
    // An answer to the peer: sent now, or kept until the store lets it go (false when it never can).
    bool prv_answer(std::shared_ptr<orv::orv_im::FileTransferBlob const> const& answer, orv::pin::Pin const& pin);
    detail::StoreBacklog::Outcome prv_trySend(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);

    // Incoming.
    void prv_receiveRequest(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    // A Request for a transfer already received from that peer: answered as it stands, true.
    bool prv_repeatedRequest(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin, bool extended);
    void prv_receiveDatagram(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    void prv_receiveChunk(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    void prv_receiveAccepted(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    void prv_receiveDeclined(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    IncomingMap::iterator prv_addIncoming(boost::shared_ptr<detail::IncomingFile> const& file);
    bool prv_acceptIncoming(IncomingMap::iterator entry, std::string const& path, DirectoryWhitelist const& whitelist,
                            detail::FilePolicy const& policy, bool respond,
                            boost::optional<std::uint32_t> const& finalSize);
    void prv_acceptDatagram(IncomingMap::iterator entry, std::string const& path);
    // The first receive directory is the downloads folder, where a peer's suggested name puts its
    // file: made when a file is first accepted into it, as a phone has it from the start.
    void prv_makeDownloadsFolder(std::string const& path) const;
    boost::optional<std::string> prv_suggestedPath(boost::optional<std::string> const& fileName,
                                                   std::string const& key) const;
    std::string prv_autoReceivePath(std::int64_t recordId) const;
    // Whether a new offer or datagram may come from this PIN: a contact, or a participant of the
    // conversation it names.
    bool prv_mayOffer(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin) const;

    // Answers.
    void prv_respondTo(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin, std::uint32_t type,
                       std::uint32_t code);
    void prv_sendError(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin, ErrorCode::type code);
    void prv_failUnknown(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    bool prv_respond(detail::TransferrableFile const& file, std::uint32_t type, std::uint32_t code);
    void prv_sendErrorFor(detail::TransferrableFile const& file, ErrorCode::type code);
    // Through the backlog; or, with failure, now or never, failure holding the reason of a send
    // this phone's store failed.
    bool prv_respondWithIndicator(detail::TransferrableFile const& file, std::uint32_t type,
                                  PictureIndicator::type indicator, std::uint32_t totalSize,
                                  AbortReason::type* failure = nullptr);

    // Higher-quality pictures.
    void prv_receiveLargePictureRequest(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin,
                                        std::string const& largeUri);

    // Cancellation, errors and time-outs.
    void prv_cancelOutgoing(OutgoingMap::iterator entry, boost::optional<AbortReason::type> const& reason, bool notify);
    void prv_cancelIncoming(IncomingMap::iterator entry, boost::optional<AbortReason::type> const& reason, bool notify);
    void prv_recordAborted(std::int64_t recordId, std::int64_t pictureId, AbortReason::type reason, bool notify);
    bool prv_cancel(TransferId const& id);
    void prv_receiveCancelled(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    void prv_receiveError(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin);
    void prv_timeout(bool incoming, Key const& key, orv::io::TimerTask const* task);
    void prv_armTimer(detail::TransferrableFile& file, bool incoming, boost::posix_time::time_duration const& duration);
    // Whether a new transfer would pass the limit: it then fails (TooMany), its user or peer told.
    // One line when such failures begin, one with their count when a transfer is taken again.
    bool prv_tooMany();

    // Records for the UI.
    void prv_notifyAdded(data::FileTransfer const& record, data::PictureTransfer const* picture,
                         data::Conversation& conversation, data::TextMessage const& message);
    // Added, and the usage event of a transfer from the PIN.
    void prv_notifyReceived(Received& in, orv::pin::Pin const& pin);
    void prv_notifyCancelled(std::int64_t recordId, std::int64_t pictureId);
    // Recorded and the UI told now, or as soon as the store takes it (see TransferBacklog).
    void prv_updateRecord(data::FileTransfer::Update const& update, std::int64_t pictureId);
    bool prv_writeRecord(data::FileTransfer::Update const& update, std::int64_t pictureId);
    // Aborted with the reason, with the UI told.
    void prv_abortRecord(detail::TransferrableFile const& file, AbortReason::type reason,
                         boost::optional<std::uint32_t> const& totalSize = boost::none);
    void prv_sendPictureElement(std::int64_t pictureId);
    std::uint32_t prv_now() const;

    orv::io::AsyncLoop& m_loop;
    data::Profile& m_identity;
    db::MasterDb& m_database;
    Metrics m_metrics;
    QmtVazozizur& m_qmtVazozizur;
    UiVazozizur& m_uiVazozizur;
    ConversationManager& m_conversationManager;
    data::IdGenerator& m_idGenerator;
    detail::ImageProcessor& m_imageProcessor;
    Config m_config;
    DirectoryWhitelist m_autoReceiveWhitelist;
    IncomingMap m_incoming;
    OutgoingMap m_outgoing;
    detail::TransferBacklog m_backlog;
    std::size_t m_failedTooMany = 0;
};

std::ostream& operator<<(std::ostream& out, FileTransferManager::TransferFilter const& filter);
std::ostream& operator<<(std::ostream& out, FileTransferManager::TransferId const& id);
std::ostream& operator<<(std::ostream& out, FileTransferManager::Mechanism::type mechanism);
std::ostream& operator<<(std::ostream& out, FileTransferManager::ErrorCode::type code);

}  // namespace pav::core

#endif
