// One upload or download of a group picture through the picture cloud, driven by its state.
#ifndef TUQ_IMAGE_PICTURETRANSFERREQUEST_H
#define TUQ_IMAGE_PICTURETRANSFERREQUEST_H

#include "wmgroups/image/RequestBase.h"

#include <cstdint>
#include <string>

namespace tuq::image {

namespace state {
class StateBase;
class InitializedState;
class MccRequestState;
class TokenRequestState;
class PinRegistrationState;
class HttpTokenRequestState;
class UploadState;
class DownloadState;
}  // namespace state

class PictureTransferRequest : public RequestBase {
public:
    // The shared states; they hold no data.
    static state::InitializedState const& InitializedState;
    static state::MccRequestState const& MccRequestState;
    static state::TokenRequestState const& TokenRequestState;
    static state::PinRegistrationState const& PinRegistrationState;
    static state::HttpTokenRequestState const& HttpTokenRequestState;
    static state::UploadState const& UploadState;
    static state::DownloadState const& DownloadState;

    // Status "InProgress", group and picture URIs from the id and timestamp, InitializedState.
    PictureTransferRequest(std::uint32_t groupId, std::uint64_t timestamp, std::string path, std::string groupServerId,
                           boost::optional<std::string> fileId, boost::optional<std::string> shareStatusId);
    PictureTransferRequest(PictureTransferRequest const&) = delete;
    PictureTransferRequest& operator=(PictureTransferRequest const&) = delete;

    bool isDownload() const { return fileId.has_value(); }

    std::uint32_t groupId;
    std::uint64_t timestamp;
    std::string path;
    std::string groupServerId;
    boost::optional<std::string> fileId;
    state::StateBase const* state;
};

}  // namespace tuq::image

#endif
