// What the server link hands to the file transfer manager: every received transfer message and
// every delivery report of the ORV_IM socket.
#ifndef PAV_CORE_FILETRANSFERRECEIVER_H
#define PAV_CORE_FILETRANSFERRECEIVER_H

namespace orv::orv_im {
class FileTransferBlob;
}
namespace orv::pin {
class Pin;
}
namespace orv::qmt {
struct DeliveryInfo;
}

namespace pav::core {

class FileTransferReceiver {
public:
    virtual ~FileTransferReceiver() = default;

    virtual void receive(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin) = 0;
    virtual void receiveDeliveryInfo(orv::qmt::DeliveryInfo const& info) = 0;
};

}  // namespace pav::core

#endif
