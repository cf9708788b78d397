#include "wmgroups/image/state/StateBase.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/image/GroupTokenInfo.h"
#include "wmgroups/image/PictureTransferInterface.h"
#include "wmgroups/image/PictureTransferRequest.h"
#include "wmgroups/image/state/States.h"
#include "wmgroups/veridia/CloudRequests.h"

namespace tuq::image::state {

StateBase::StateBase(char const* className) : m_name(std::string("TUQ::image::state::") + className) {}

void StateBase::handleGroupTokenAdded(PictureTransferInterface&, unsigned, PictureTransferRequest&, std::string const&,
                                      std::string const&, std::uint32_t) const {}

void StateBase::groupPictureCloudCallCompleted(PictureTransferInterface&, unsigned, PictureTransferRequest&,
                                               veridia::RequestType, unsigned, std::string const&) const {
    ORV_LOG(2) << name() << "::groupPictureCloudCallCompleted Invalid state";
}

void StateBase::tryToTransferGroupPicture(PictureTransferInterface&, unsigned, PictureTransferRequest&) const {
    ORV_LOG(2) << name() << "::tryToTransferGroupPicture Invalid state";
}

void StateBase::pro_chooseTransfer(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request) {
    GroupTokenInfo const* token = manager.getGroupToken(request.groupId);
    if (!token) return;
    // Copies: the call below may destroy the request and replace the token.
    std::string const url = token->cloudUrl;
    std::string const auth = token->authHeader;
    if (token->httpCode == GroupTokenInfo::st_tokenPerTransfer) {
        request.state = &PictureTransferRequest::HttpTokenRequestState;
        manager.getConnection().getAuthToken(url, auth, id);
    } else if (request.isDownload()) {
        request.state = &PictureTransferRequest::DownloadState;
        std::string const fileId = *request.fileId;
        std::string const path = request.path;
        manager.getConnection().requestDownload(url, auth, manager.getPin(), fileId, path, id);
    } else {
        request.state = &PictureTransferRequest::UploadState;
        std::string const path = request.path;
        manager.getConnection().requestUpload(url, auth, manager.getPin(), path, id);
    }
}

}  // namespace tuq::image::state
