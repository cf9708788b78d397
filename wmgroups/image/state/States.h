// The seven transfer states; together they are the transition table of a picture transfer.
#ifndef TUQ_IMAGE_STATE_STATES_H
#define TUQ_IMAGE_STATE_STATES_H

#include "wmgroups/image/state/StateBase.h"

namespace tuq::image::state {

class InitializedState final : public StateBase {
public:
    void tryToTransferGroupPicture(PictureTransferInterface& manager, unsigned id,
                                   PictureTransferRequest& request) const override;
    std::string const& name() const override;
};

class MccRequestState final : public StateBase {
public:
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
    std::string const& name() const override;
};

class TokenRequestState final : public StateBase {
public:
    void handleGroupTokenAdded(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                               std::string const& authValue, std::string const& cloudAddress,
                               std::uint32_t httpCode) const override;
    std::string const& name() const override;
};

class PinRegistrationState final : public StateBase {
public:
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
    std::string const& name() const override;
};

class HttpTokenRequestState final : public StateBase {
public:
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
    std::string const& name() const override;
};

class UploadState final : public StateBase {
public:
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
    std::string const& name() const override;
};

class DownloadState final : public StateBase {
public:
    void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                        veridia::RequestType kind, unsigned result,
                                        std::string const& value) const override;
    std::string const& name() const override;
};

}  // namespace tuq::image::state

#endif
