#include "wmgroups/qmt/QMTConnection.h"

#include "protocol/qmt/Endpoint.h"
#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/Serializable.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::qmt {

namespace {
char const st_tag[] = "TUQ::qmt::QMTConnection";
}

QMTConnection::QMTConnection(std::string contentType, std::string qualifier, SendFunction send, ReceiveFunction receive,
                             PinBlocked isPinBlocked)
    : m_contentType(std::move(contentType)),
      m_qualifier(std::move(qualifier)),
      m_send(std::move(send)),
      m_receive(std::move(receive)),
      m_isPinBlocked(std::move(isPinBlocked)) {}

bool QMTConnection::serializeMessage(utils::Serializable const& message, Bytes& out) {
    try {
        utils::DataBuffer buffer;
        message.serialize(buffer);
        buffer.getData(out);
        return true;
    } catch (utils::io_error const&) {
        ORV_LOG(2) << st_tag << "::serializeMessage cannot serialize";
        return false;
    }
}

QMTConnection::Result QMTConnection::sendMessage(std::uint32_t id, utils::PinSet const& destinations,
                                                 Bytes const& payload) {
    if (m_isPinBlocked && m_isPinBlocked()) {
        ORV_LOG(2) << st_tag << "::sendMessage - PIN blocked. No messages will be sent";
        return orv::qmt::RateLimiter::SendResult::PermanentFailure;
    }
    ORV_LOG(5) << st_tag << "::sendMessage with request Id " << id;
    orv::qmt::MessageOut out;
    out.id = id;
    out.data = reinterpret_cast<char const*>(payload.data());
    out.size = static_cast<std::uint32_t>(payload.size());
    out.addr = m_contentType;
    for (auto const& pin : destinations) out.pins.push_back(pin.text());
    out.keyId = m_qualifier;
    out.flags = orv::qmt::Flags::Multicast | orv::qmt::Flags::DeliveryInfo;
    return m_send(out, [this](orv::qmt::MessageOut const& message, orv::qmt::RateLimiter::DequeueReason::type reason) {
        messageDequeued(message, reason);
    });
}

QMTConnection::Result QMTConnection::sendMessage(std::uint32_t id, orv::pin::Pin const& destination,
                                                 Bytes const& payload) {
    return sendMessage(id, utils::PinSet{destination}, payload);
}

QMTConnection::Result QMTConnection::sendMessage(std::uint32_t id, utils::PinSet const& destinations,
                                                 utils::Serializable const& message) {
    Bytes bytes;
    if (!serializeMessage(message, bytes)) return orv::qmt::RateLimiter::SendResult::PermanentFailure;
    return sendMessage(id, destinations, bytes);
}

QMTConnection::Result QMTConnection::sendMessage(std::uint32_t id, orv::pin::Pin const& destination,
                                                 utils::Serializable const& message) {
    return sendMessage(id, utils::PinSet{destination}, message);
}

orv::qmt::ReceiveResult::type QMTConnection::receivedMessage(orv::qmt::MessageIn const& message) {
    utils::DataBuffer buffer(std::string(message.data ? message.data : "", message.size));
    std::optional<orv::pin::Pin> const from = orv::qmt::peerPin(message.from);
    if (!from) {
        ORV_LOG(3) << st_tag << "::receivedMessage received message with invalid pin: " << message.id;
        return orv::qmt::ReceiveResult::Delivered;
    }
    orv::pin::Pin const pin = *from;
    if (pin == orv::pin::Pin::m_zero) {
        // Dropped: a datagram must name the member it comes from.
        ORV_LOG(3) << st_tag << "::receivedMessage received message with zero pin - dropped: " << message.id;
        return orv::qmt::ReceiveResult::Delivered;
    }
    ORV_LOG(5) << st_tag << "::receivedMessage received message " << message.id;
    try {
        if (m_receive) m_receive(msg::MessageContext{pin.text(), buffer});
    } catch (orv::db::db_error const& e) {
        // A failing store (full, an I/O error, busy) says nothing about the message: it comes again.
        if (orv::db::isTransient(e.resultCode())) {
            ORV_LOG(2) << st_tag << "::receivedMessage store unavailable for message " << message.id << ": " << e.what()
                       << "; answering not delivered, so that it is offered again";
            return orv::qmt::ReceiveResult::NotDelivered;
        }
        ORV_LOG(2) << st_tag << "::receivedMessage store error for message " << message.id << ": " << e.what();
    } catch (std::exception const& e) {
        ORV_LOG(2) << st_tag << "::receivedMessage failed to handle message " << message.id << ": " << e.what();
    }
    return orv::qmt::ReceiveResult::Delivered;
}

}  // namespace tuq::qmt
