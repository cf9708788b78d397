// One file this phone sends to one peer in chunks, from a private staging copy.
#ifndef PAV_CORE_DETAIL_OUTGOINGFILE_H
#define PAV_CORE_DETAIL_OUTGOINGFILE_H

#include "pavcore/core/core/detail/TransferrableFile.h"
#include "pavcore/core/data/FileTransfer.h"
#include "runtime/os/OpenFile.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::orv_im {
class FileTransferBlob;
}
namespace orv::os {
class Permissions;
}

namespace pav::core::detail {

class ImageProcessor;

class OutgoingFile : public TransferrableFile {
public:
    struct State {
        enum type : std::uint32_t { Offered = 0, Progressing = 1, Sent = 2, Completed = 3 };
    };
    using AbortReason = data::FileTransfer::AbortReason;

    // A file that can't be prepared for sending; reason is recorded as the transfer's abort reason.
    struct prep_failed : std::runtime_error {
        explicit prep_failed(AbortReason::type failure);
        AbortReason::type reason;
    };

    using InFlight = std::list<std::uint32_t>;
    using Source = std::unique_ptr<orv::os::OpenFile>;
    // Who let a larger picture go hears why it waits to be let go again.
    using Accepter = std::function<void(AbortReason::type)>;

    // Offered, not yet staged (a large picture the peer asked for).
    OutgoingFile(std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId,
                 std::uint32_t largePictureRequest, orv::pin::Pin const& peer, std::uint32_t fileId,
                 std::string const& mimeType);
    // Offered and staged from source, which is closed before the constructor returns. Throws prep_failed.
    OutgoingFile(ImageProcessor& imageProcessor, std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId,
                 std::uint32_t largePictureRequest, std::string const& sourcePath, Source source,
                 std::string const& stagingDirectory, orv::os::Permissions const& permissions,
                 orv::pin::Pin const& peer, std::uint32_t fileId, std::string const& mimeType, std::uint32_t maxSize);
    // Sent from memory by the manager; only the peer's report is awaited.
    OutgoingFile(std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId,
                 std::uint32_t largePictureRequest, orv::pin::Pin const& peer, std::uint32_t fileId,
                 std::string const& mimeType, std::uint32_t fileSize, std::uint16_t chunkCount);

    // Throws prep_failed.
    void stage(ImageProcessor& imageProcessor, std::string const& sourcePath, Source source,
               std::string const& stagingDirectory, orv::os::Permissions const& permissions, std::uint32_t maxSize);
    bool acceptedByReceiver();
    // A larger picture this phone's storage interrupted (why) waits to be let go again: Offered
    // and unstaged, nothing in flight, its next chunk the first. Returns who let it go, now told.
    Accepter awaitAcceptance(AbortReason::type why);
    // Why it last went back to waiting; none once staged again.
    boost::optional<AbortReason::type> interruption() const { return m_interruption; }
    void setAccepter(Accepter accepter) { m_accepter = std::move(accepter); }
    // The slot (holding 0) for the transport id of the chunk read, or the end of the in-flight list.
    InFlight::iterator readNextChunk(std::uint16_t& sequence, std::string& data);
    // The chunk of that transport id is the one of that sequence.
    void sentAs(std::uint32_t messageId, std::uint16_t sequence);
    // The sequences of the chunks in flight, whose reports the transport lost; none is in flight then.
    std::vector<std::uint16_t> takeUnreported();
    // Reads a chunk already read once again, to send it again: its slot, as readNextChunk's.
    InFlight::iterator readChunkAgain(std::uint16_t sequence, std::string& data);
    bool deliveryReported(std::uint32_t messageId);
    bool receivedByReceiver();
    // The Request that offered the file went as that transport id.
    void offeredAs(std::shared_ptr<orv::orv_im::FileTransferBlob const> request, std::uint32_t messageId);
    // True when that report is the offer's.
    bool offerReported(std::uint32_t messageId);
    // The Request still Offered whose report never came, or null.
    std::shared_ptr<orv::orv_im::FileTransferBlob const> unreportedOffer() const;

    // Through the transmit whitelist's opener. Throws prep_failed.
    static Source openSource(std::string const& path,
                             boost::optional<DirectoryWhitelist::SymlinkRules> const& symlinkRules);
    // A whole file of at most one chunk. Throws prep_failed.
    static void readForDatagram(std::string& data, orv::os::OpenFile const& source, std::string const& path,
                                std::uint32_t size);
    // Pieces of one chunk each; empty data gives one empty piece.
    static void splitIntoChunks(std::string const& data, std::vector<std::string>& chunks);

    State::type state() const { return m_state; }
    std::uint32_t fileSize() const { return m_fileSize; }
    std::uint16_t chunkCount() const { return m_chunkCount; }
    std::uint32_t nextOffset() const { return m_nextOffset; }
    std::uint16_t nextSequence() const { return m_nextSequence; }
    InFlight const& inFlight() const { return m_inFlight; }
    std::uint32_t largePictureRequest() const { return m_largePictureRequest; }

private:
    void prv_prepare(ImageProcessor& imageProcessor, std::string const& sourcePath, Source source,
                     std::string const& stagingDirectory, orv::os::Permissions const& permissions,
                     std::uint32_t maxSize);
    void prv_setState(State::type state);
    // The bytes at offset from the staging file, exactly size of them.
    bool prv_read(std::uint32_t offset, std::uint32_t size, std::string& data);

    State::type m_state;
    std::uint32_t m_fileSize;
    std::uint16_t m_chunkCount;
    std::uint32_t m_nextOffset;
    std::uint16_t m_nextSequence;
    InFlight m_inFlight;
    std::map<std::uint32_t, std::uint16_t> m_sequenceOf;
    std::uint32_t m_largePictureRequest;
    std::shared_ptr<orv::orv_im::FileTransferBlob const> m_offer;
    std::uint32_t m_offerId;
    boost::optional<AbortReason::type> m_interruption;
    Accepter m_accepter;
};

std::ostream& operator<<(std::ostream& out, OutgoingFile::State::type state);

}  // namespace pav::core::detail

#endif
