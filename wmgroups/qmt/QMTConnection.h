// The service's own transport connection of one content type: serialises peer messages, sends them
// through a rate-limited transport socket unless the own PIN is blocked, and hands received datagrams
// to the group managers.
#ifndef TUQ_QMT_QMTCONNECTION_H
#define TUQ_QMT_QMTCONNECTION_H

#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/ReceiveResult.h"
#include "wmgroups/msg/Message.h"
#include "wmgroups/utils/PinSet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tuq::utils {
class Serializable;
}

namespace tuq::qmt {

class QMTConnection {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Result = orv::qmt::RateLimiter::SendResult::type;
    using SendFunction =
        std::function<Result(orv::qmt::MessageOut const&, orv::qmt::RateLimiter::DequeueFunction const&)>;
    using ReceiveFunction = std::function<void(msg::MessageContext const&)>;
    using PinBlocked = std::function<bool()>;

    // contentType goes into each datagram's address, qualifier into its key id.
    QMTConnection(std::string contentType, std::string qualifier, SendFunction send, ReceiveFunction receive,
                  PinBlocked isPinBlocked);
    virtual ~QMTConnection() = default;
    QMTConnection(QMTConnection const&) = delete;
    QMTConnection& operator=(QMTConnection const&) = delete;

    virtual orv::qmt::ReceiveResult::type receivedMessage(orv::qmt::MessageIn const& message);
    virtual void receiveDeliveryNotification(orv::qmt::DeliveryInfo const& report) = 0;
    virtual void messageDequeued(orv::qmt::MessageOut const& message,
                                 orv::qmt::RateLimiter::DequeueReason::type reason) = 0;

    static bool serializeMessage(utils::Serializable const& message, Bytes& out);
    Result sendMessage(std::uint32_t id, utils::PinSet const& destinations, Bytes const& payload);
    Result sendMessage(std::uint32_t id, orv::pin::Pin const& destination, Bytes const& payload);
    Result sendMessage(std::uint32_t id, utils::PinSet const& destinations, utils::Serializable const& message);
    Result sendMessage(std::uint32_t id, orv::pin::Pin const& destination, utils::Serializable const& message);

protected:
    std::string m_contentType;
    std::string m_qualifier;
    SendFunction m_send;
    ReceiveFunction m_receive;
    PinBlocked m_isPinBlocked;
};

}  // namespace tuq::qmt

#endif
