// The seven transfer states; together they are the transition table of a picture transfer.
#ifndef TUQ_IMAGE_STATE_STATES_H
#define TUQ_IMAGE_STATE_STATES_H

#include "wmgroups/image/state/StateBase.h"

namespace tuq::image::state {

class InitializedState final : public StateBase {
public:
    InitializedState() : StateBase("InitializedState") {}
    void tryToTransferGroupPicture(PictureTransferInterface& manager, unsigned id,
                                   PictureTransferRequest& request) const override;
};

class MccRequestState final : public StateBase {
public:
    MccRequestState() : StateBase("MccRequestState") {}
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
};

class TokenRequestState final : public StateBase {
public:
    TokenRequestState() : StateBase("TokenRequestState") {}
    void handleGroupTokenAdded(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                               std::string const& authValue, std::string const& cloudAddress,
                               std::uint32_t httpCode) const override;
};

class PinRegistrationState final : public StateBase {
public:
    PinRegistrationState() : StateBase("PinRegistrationState") {}
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
};

class HttpTokenRequestState final : public StateBase {
public:
    HttpTokenRequestState() : StateBase("HttpTokenRequestState") {}
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
};

class UploadState final : public StateBase {
public:
    UploadState() : StateBase("UploadState") {}
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
};

class DownloadState final : public StateBase {
public:
    DownloadState() : StateBase("DownloadState") {}
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
};

}  // namespace tuq::image::state

#endif
