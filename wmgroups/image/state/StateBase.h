// The state of one picture transfer. The states are shared by every request and keep nothing of one: each
// reacts to the manager's three events and issues the next cloud request. A state sets the
// request's next state before it issues a request, since the answer may arrive before the call
// returns; after handing the request to the manager or the cloud it does not touch it again, since
// the request may have been destroyed by then.
#ifndef TUQ_IMAGE_STATE_STATEBASE_H
#define TUQ_IMAGE_STATE_STATEBASE_H

#include "wmgroups/veridia/RequestType.h"

#include <cstdint>
#include <string>

namespace tuq::image {
class PictureTransferInterface;
class PictureTransferRequest;
}  // namespace tuq::image

namespace tuq::image::state {

class StateBase {
public:
    // The log tag is "TUQ::image::state::" + the class name.
    explicit StateBase(char const* className);
    StateBase(StateBase const&) = delete;
    StateBase& operator=(StateBase const&) = delete;
    virtual ~StateBase() = default;

    // The vazozizur server's group token (auth value and cloud address as the server sent them),
    // or the stored token passed on after a download of the same group. The base does nothing.
    virtual void handleGroupTokenAdded(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request,
                                       std::string const& authValue, std::string const& cloudAddress,
                                       std::uint32_t httpCode) const;
    // A picture-cloud answer. The base logs "Invalid state".
    virtual void groupPictureCloudCallCompleted(PictureTransferInterface& manager, unsigned id,
                                                PictureTransferRequest& request, veridia::RequestType kind,
                                                unsigned result, std::string const& value) const;
    // The base logs "Invalid state".
    virtual void tryToTransferGroupPicture(PictureTransferInterface& manager, unsigned id,
                                           PictureTransferRequest& request) const;
    virtual std::string const& name() const { return m_name; }

protected:
    // With the group's stored token: a cloud access token first (httpCode 2), else the download or
    // upload itself.
    static void pro_chooseTransfer(PictureTransferInterface& manager, unsigned id, PictureTransferRequest& request);

private:
    std::string const m_name;
};

}  // namespace tuq::image::state

#endif
