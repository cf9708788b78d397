#include "wmgroups/image/PictureTransferRequest.h"

#include "wmgroups/image/state/States.h"
#include "wmgroups/utils/Uri.h"

namespace tuq::image {

namespace {

state::InitializedState const st_initialized;
state::MccRequestState const st_mccRequest;
state::TokenRequestState const st_tokenRequest;
state::PinRegistrationState const st_pinRegistration;
state::HttpTokenRequestState const st_httpTokenRequest;
state::UploadState const st_upload;
state::DownloadState const st_download;

}  // namespace

state::InitializedState const& PictureTransferRequest::InitializedState = st_initialized;
state::MccRequestState const& PictureTransferRequest::MccRequestState = st_mccRequest;
state::TokenRequestState const& PictureTransferRequest::TokenRequestState = st_tokenRequest;
state::PinRegistrationState const& PictureTransferRequest::PinRegistrationState = st_pinRegistration;
state::HttpTokenRequestState const& PictureTransferRequest::HttpTokenRequestState = st_httpTokenRequest;
state::UploadState const& PictureTransferRequest::UploadState = st_upload;
state::DownloadState const& PictureTransferRequest::DownloadState = st_download;

PictureTransferRequest::PictureTransferRequest(std::uint32_t groupId_, std::uint64_t timestamp_, std::string path_,
                                               std::string groupServerId_, boost::optional<std::string> fileId_,
                                               boost::optional<std::string> shareStatusId_)
    : groupId(groupId_),
      timestamp(timestamp_),
      path(std::move(path_)),
      groupServerId(std::move(groupServerId_)),
      fileId(std::move(fileId_)),
      state(&InitializedState) {
    status = Status::INPROGRESS;
    groupUri = utils::Uri(utils::Uri::group, std::to_string(groupId)).getText();
    shareStatusId = std::move(shareStatusId_);
    pictureUri =
        utils::Uri(utils::Uri::groupPicture, std::to_string(groupId) + "_" + std::to_string(timestamp)).getText();
}

}  // namespace tuq::image
