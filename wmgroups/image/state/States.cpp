#include "wmgroups/image/state/States.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/image/GroupTokenInfo.h"
#include "wmgroups/image/PictureTransferInterface.h"
#include "wmgroups/image/PictureTransferRequest.h"
#include "wmgroups/veridia/CloudRequests.h"

#include <algorithm>
#include <limits>

namespace tuq::image::state {

namespace {

using veridia::RequestType;

std::string const st_authPrefix = "X-Veridia-Auth:";
std::string const st_https = "https://";

// A country code: decimal digits that fit 32 bits.
bool readMcc(std::string const& text, std::uint32_t& mcc) {
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    unsigned long long const value = std::stoull(text);
    if (value > std::numeric_limits<std::uint32_t>::max()) return false;
    mcc = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

void InitializedState::tryToTransferGroupPicture(PictureTransferInterface& manager, unsigned id,
                                                 PictureTransferRequest& request) const {
    if (manager.getGroupToken(request.groupId)) return pro_chooseTransfer(manager, id, request);
    ORV_LOG(5) << name() << "::tryToTransferGroupPicture "
               << "requesting access token";
    request.state = &PictureTransferRequest::TokenRequestState;
    std::string const groupServerId = request.groupServerId;
    manager.requestGroupToken(groupServerId, id);
}

// Both steps of the lookup end here, answered or not: a failed lookup is country code 0.
void MccRequestState::groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id,
                                                     PictureTransferRequest& request, RequestType kind, unsigned,
                                                     std::string const& value) const {
    if (kind != RequestType::GetMccUrl && kind != RequestType::LookupMcc)
        return StateBase::groupPictureCloudCallCompleted(manager, id, request, kind, 0, value);
    std::uint32_t mcc = 0;
    if (!readMcc(value, mcc))
        ORV_LOG(3) << "MccRequestState::groupPictureCloudCallCompleted: "
                   << "MCC lookup received an invalid string - default to 0";
    request.state = &PictureTransferRequest::InitializedState;
    manager.updateMcc(mcc);
    manager.tryToTransferGroupPicture(id);
}

// A token stored meanwhile (by another request of the group) is used at once, by uploads too:
// nothing would otherwise restart an upload left waiting here.
void TokenRequestState::handleGroupTokenAdded(PictureTransferInterface& manager, unsigned id,
                                              PictureTransferRequest& request, std::string const& authValue,
                                              std::string const& cloudAddress, std::uint32_t httpCode) const {
    if (manager.getGroupToken(request.groupId)) {
        ORV_LOG(5) << name() << "::handleGroupTokenAdded: token exists already";
        return pro_chooseTransfer(manager, id, request);
    }
    std::string const auth = st_authPrefix + authValue;
    std::string const url = st_https + cloudAddress;
    manager.addGroupToken(request.groupId, auth, url, httpCode);
    request.state = &PictureTransferRequest::PinRegistrationState;
    manager.getConnection().registerPin(url, auth, manager.getPin(), id);
}

void PinRegistrationState::groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id,
                                                          PictureTransferRequest& request, RequestType kind,
                                                          unsigned result, std::string const& value) const {
    if (kind != RequestType::RegisterPin)
        return StateBase::groupPictureCloudCallCompleted(manager, id, request, kind, result, value);
    if (!manager.getGroupToken(request.groupId)) {
        ORV_LOG(2) << name() << "::groupPictureCloudCallCompleted "
                   << "could not find token";
        return;
    }
    pro_chooseTransfer(manager, id, request);
}

void HttpTokenRequestState::groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id,
                                                           PictureTransferRequest& request, RequestType kind,
                                                           unsigned result, std::string const& value) const {
    if (kind != RequestType::GetAuthToken)
        return StateBase::groupPictureCloudCallCompleted(manager, id, request, kind, result, value);
    GroupTokenInfo const* token = manager.getGroupToken(request.groupId);
    if (!token) {
        ORV_LOG(2) << name() << "::groupPictureCloudCallCompleted "
                   << "could not find token";
        return;
    }
    std::string const url = token->cloudUrl;
    std::string const auth = st_authPrefix + value;
    std::string const path = request.path;
    if (request.isDownload()) {
        request.state = &PictureTransferRequest::DownloadState;
        std::string const fileId = *request.fileId;
        manager.getConnection().requestDownload(url, auth, manager.getPin(), fileId, path, id);
    } else {
        request.state = &PictureTransferRequest::UploadState;
        manager.getConnection().requestUpload(url, auth, manager.getPin(), path, id);
    }
}

void UploadState::groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id,
                                                 PictureTransferRequest& request, RequestType kind, unsigned result,
                                                 std::string const& value) const {
    if (kind != RequestType::Upload)
        return StateBase::groupPictureCloudCallCompleted(manager, id, request, kind, result, value);
    ORV_LOG(5) << name() << "::groupPictureTransferSucceeded: upload succeeded";
    manager.uploadSucceeded(id, request.groupId, request.timestamp, value);
    request.status = RequestBase::Status::SUCCESS;
    manager.sendRequestChange(request);
    manager.deleteRequest(id);
}

void DownloadState::groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id,
                                                   PictureTransferRequest& request, RequestType kind, unsigned result,
                                                   std::string const& value) const {
    if (kind != RequestType::Download)
        return StateBase::groupPictureCloudCallCompleted(manager, id, request, kind, result, value);
    ORV_LOG(5) << name() << "::groupPictureTransferSucceeded: download succeeded";
    manager.setFilePermissions(request.path);
    std::uint32_t const groupId = request.groupId;
    std::uint64_t const timestamp = request.timestamp;
    manager.downloadSucceeded(id, groupId, timestamp);
    manager.deleteRequest(id);
}

}  // namespace tuq::image::state
