// The offer of one outgoing transfer while it is prepared; shared by the outgoing and picture
// sides of the file transfer manager only.
#ifndef PAV_CORE_FILETRANSFERMANAGEROFFER_H
#define PAV_CORE_FILETRANSFERMANAGEROFFER_H

#include "pavcore/core/core/FileTransferManager.h"

namespace pav::core {

// One outgoing transfer while it is prepared; its records are written once, at the latest when it
// is dropped, so that every attempt leaves a record and a message.
class FileTransferManager::OutgoingOffer {
public:
    OutgoingOffer(FileTransferManager& manager, std::string const& path, data::Conversation& conversation,
                  std::string const& description)
        : manager(manager), path(path), conversation(conversation), description(description) {}
    ~OutgoingOffer() {
        if (!committed) commit();
    }
    OutgoingOffer(OutgoingOffer const&) = delete;
    OutgoingOffer& operator=(OutgoingOffer const&) = delete;

    void setResult(data::FileTransfer::State::type newState,
                   boost::optional<data::FileTransfer::AbortReason::type> reason = boost::none) {
        state = newState;
        abortReason = reason;
    }
    void fail(data::FileTransfer::AbortReason::type reason) { setResult(data::FileTransfer::State::Aborted, reason); }
    void setMechanism(BaseMechanism::type chosen) {
        mechanism = chosen;
        if (isPicture && chosen != BaseMechanism::Datagram && smallPicture)
            smallSize = static_cast<std::uint32_t>(smallPicture->size());
        else
            smallSize = boost::none;
    }
    bool commit();

    FileTransferManager& manager;
    std::int64_t fileTransferId = 0;
    std::int64_t pictureTransferId = 0;
    bool isPicture = false;
    bool resized = false;
    boost::optional<std::string> smallPicture;
    BaseMechanism::type mechanism = BaseMechanism::Datagram;
    bool committed = false;
    std::string path;
    data::Conversation& conversation;
    orv::pin::Pin peer;
    // Set for a participant without a PIN: its record is found by the participant instead.
    boost::optional<std::int64_t> remoteParticipantId;
    std::string contentType;
    std::string description;
    data::FileTransfer::State::type state = data::FileTransfer::State::Aborted;
    boost::optional<data::FileTransfer::AbortReason::type> abortReason =
        data::FileTransfer::AbortReason::GeneralFailure;
    boost::optional<std::uint32_t> size;
    std::uint32_t sentSize = 0;
    boost::optional<std::uint32_t> smallSize;
    boost::optional<std::string> largeUri;
    boost::optional<std::uint32_t> largeAdvertisedSize;
};

}  // namespace pav::core

#endif
