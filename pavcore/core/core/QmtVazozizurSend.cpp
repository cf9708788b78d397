// The send side of the server link: serialization, addressing, key ids, the registration and
// admin-block gates, and the hand-over to the rate-limited ORV_IM socket.
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/TracedMessage.h"

#include "pavcore/core/core/orvImTypeName.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/qmt/KeyId.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelAddress.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketHeaderAddressType.h"
#include "protocol/orv_im/PacketHeaderData.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/ServiceRequest.h"
#include "protocol/orv_im/SubMessageEnvelope.h"
#include "protocol/orv_im/SubMessageTle.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>
#include <sstream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::uint8_t const st_contactVerification = 23;
std::uint8_t const st_clientStatus = 116;
std::uint8_t const st_platformControlMultiResponse = 40;
}  // namespace

QmtVazozizur::SendResult::type QmtVazozizur::prv_send(orv::qmt::MessageOut const& message, std::uint8_t type,
                                                      Dequeue const& dequeue, bool allowQueue, bool force) {
    if (!m_profile.devicePinRegistered && message.keyId && *message.keyId == qmt::KeyId::server && !force) {
        return SendResult::NotRegistered;
    }
    ORV_LOG(5) << st_className << ": Sending ORV_IM " << orvImTypeName(type) << " as " << message;
    if (m_profile.isBlocked) {
        if (type != st_clientStatus && type != st_platformControlMultiResponse) {
            ORV_LOG(3) << st_className << ": Admin blocked; dropping outbound " << orvImTypeName(type) << " as "
                       << message;
            return SendResult::PermanentFailure;
        }
        ORV_LOG(5) << st_className << ": Admin blocked but allowing " << orvImTypeName(type)
                   << " to be sent as it is a mechanism to be unblocked in the future";
    }
    auto const result = m_sendOrvIm(message, dequeue, allowQueue);
    if (result != orv::qmt::RateLimiter::SendResult::Sent) {
        ORV_LOG(5) << st_className << ": " << result << " sending ORV_IM " << orvImTypeName(type) << " as " << message;
    }
    switch (result) {
    case orv::qmt::RateLimiter::SendResult::Sent: return SendResult::Sent;
    case orv::qmt::RateLimiter::SendResult::Queued: return SendResult::Queued;
    case orv::qmt::RateLimiter::SendResult::QueueFull: return SendResult::QueueFull;
    default: return SendResult::PermanentFailure;
    }
}

bool QmtVazozizur::prv_serialize(orv::orv_im::MessageTle const& message, std::string& frame, bool withInfo) const {
    if (!m_serializer->serialize(message, frame, withInfo)) return false;
    ORV_LOG(prv_orvImLogLevel()) << st_className << ": Sending ORV_IM:\n" << TracedMessage{message};
    return true;
}

bool QmtVazozizur::prv_serializeWithHeader(orv::orv_im::Address const& to, orv::orv_im::MessageTle const& message,
                                           std::string& frame, bool withInfo) const {
    if (!m_serializer->serialize(m_profile.address, std::vector<orv::orv_im::Address>{to}, message, message.typeCode(),
                                 frame, withInfo)) {
        return false;
    }
    ORV_LOG(prv_orvImLogLevel()) << st_className << ": Sending ORV_IM:\n" << TracedMessage{message};
    return true;
}

QmtVazozizur::SendOutcome QmtVazozizur::sendToServer(orv::orv_im::MessageTle const& message, bool allowQueue,
                                                     Dequeue const& dequeue, bool force) {
    std::uint32_t const id = prv_nextId();
    std::string frame;
    if (!prv_serialize(message, frame, false)) return {SendResult::PermanentFailure, id};
    orv::qmt::MessageOut out(prv_serverEndpoint(), id, frame.data(), static_cast<std::uint32_t>(frame.size()), true,
                             std::string(qmt::KeyId::server));
    return {prv_send(out, message.typeCode(), dequeue, allowQueue, force), id};
}

QmtVazozizur::SendOutcome QmtVazozizur::sendToContacts(orv::orv_im::MessageTle const& message,
                                                       std::vector<orv::orv_im::Address> const& users,
                                                       bool includeOwnPins, bool wantAck, Dequeue const& dequeue,
                                                       boost::optional<std::uint32_t> const& packetId) {
    return prv_sendToUsers(message, users, includeOwnPins, wantAck, wantAck, dequeue, packetId);
}

QmtVazozizur::SendOutcome QmtVazozizur::prv_sendToUsers(orv::orv_im::MessageTle const& message,
                                                        std::vector<orv::orv_im::Address> const& users,
                                                        bool includeOwnPins, bool wantAck, bool allowQueue,
                                                        Dequeue const& dequeue,
                                                        boost::optional<std::uint32_t> const& packetId) {
    std::uint32_t const id = packetId ? *packetId : prv_nextId();
    std::set<std::string> pins;
    prv_applyOutgoingBlocking(users, includeOwnPins, message.typeCode(), pins);
    if (pins.empty()) return {SendResult::PermanentFailure, id};
    std::set<orv::pin::Pin> destination;
    for (std::string const& pin : pins) destination.insert(orv::pin::Pin(pin));
    std::string frame;
    if (!prv_serializeWithHeader(orv::orv_im::Address(boost::none, destination), message, frame, true)) {
        return {SendResult::PermanentFailure, id};
    }
    orv::qmt::MessageOut out(orv::qmt::Endpoint(m_profile.guid, ""), id, frame.data(),
                             static_cast<std::uint32_t>(frame.size()), wantAck, std::string(qmt::KeyId::ep2p));
    out.pins.assign(pins.begin(), pins.end());
    out.flags |= orv::qmt::Flags::Multicast;
    return {prv_send(out, message.typeCode(), dequeue, allowQueue, false), id};
}

QmtVazozizur::SendOutcome QmtVazozizur::sendToContact(orv::orv_im::MessageTle const& message,
                                                      orv::orv_im::Address const& contact, bool includeOwnPins,
                                                      bool wantAck, Dequeue const& dequeue) {
    return sendToContacts(message, std::vector<orv::orv_im::Address>{contact}, includeOwnPins, wantAck, dequeue);
}

void QmtVazozizur::prv_applyOutgoingBlocking(std::vector<orv::orv_im::Address> const& users, bool includeOwnPins,
                                             std::uint8_t type, std::set<std::string>& pins) {
    for (orv::orv_im::Address const& user : users) {
        if (m_anyOutgoingTrafficBlocked && type != st_contactVerification && !user.pins().empty()) {
            try {
                data::Contact const contact(m_db, *user.pins().begin());
                if (contact.isOutgoingTrafficBlocked) {
                    ORV_LOG(5) << st_className << ": Blocking outgoing " << orvImTypeName(type) << " for contact "
                               << user.pins().begin()->text();
                    continue;
                }
            } catch (data::not_found const&) {
                // Not a contact: nothing blocks it.
            } catch (orv::db::db_error const&) {
                ORV_LOG(3) << st_className
                           << ": Failed to load contact to check for outgoing traffic blocking; not blocking this "
                              "contact";
            }
        }
        for (orv::pin::Pin const& pin : user.pins()) pins.insert(pin.text());
    }
    if (includeOwnPins) {
        for (orv::pin::Pin const& pin : m_profile.address.pins()) {
            if (pin != m_profile.pin) pins.insert(pin.text());
        }
    }
}

QmtVazozizur::SendOutcome QmtVazozizur::sendServiceRequest(orv::orv_im::ServiceRequestCode::type requestCode,
                                                           std::unique_ptr<orv::orv_im::PluginInfo> pluginInfo,
                                                           std::vector<orv::orv_im::Address> const& users) {
    orv::orv_im::ServiceRequest const request(requestCode, std::move(pluginInfo));
    return sendToContacts(request, users, false, true, Dequeue());
}

QmtVazozizur::SendOutcome QmtVazozizur::sendSubMessage(orv::orv_im::SubMessageTle const& subMessage,
                                                       orv::orv_im::Address const& user) {
    ORV_LOG(7) << st_className << ": Sending ORV_IM SubMessage:\n" << subMessage;
    ORV_LOG(5) << st_className << ": Sending ORV_IM SubMessage " << subMessage.name();
    std::string bytes;
    try {
        subMessage.serialize(bytes);
    } catch (orv::orv_im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to serialize ORV_IM SubMessage " << subMessage.name() << ": "
                   << e.what();
        return {SendResult::PermanentFailure, prv_nextId()};
    }
    orv::orv_im::SubMessageEnvelope const envelope(bytes);
    return sendToContacts(envelope, std::vector<orv::orv_im::Address>{user}, false, true, Dequeue());
}

QmtVazozizur::SendOutcome QmtVazozizur::sendAddressed(orv::orv_im::TextMessage const& message,
                                                      orv::orv_im::ChannelAddress const& from,
                                                      orv::orv_im::Address const& to, bool allowQueue,
                                                      Dequeue const& dequeue) {
    return prv_sendAddressed(from.type(), from.text(), orv::orv_im::PacketHeaderAddressType::Mpop, to.text(), message,
                             allowQueue, dequeue);
}

QmtVazozizur::SendOutcome QmtVazozizur::sendAddressed(orv::orv_im::TextMessage const& message,
                                                      orv::orv_im::Address const& from,
                                                      orv::orv_im::ChannelAddress const& to, bool allowQueue,
                                                      Dequeue const& dequeue) {
    return prv_sendAddressed(orv::orv_im::PacketHeaderAddressType::Mpop, from.text(), to.type(), to.text(), message,
                             allowQueue, dequeue);
}

bool QmtVazozizur::prv_serializeAddressed(std::string const& fromType, std::string const& from,
                                          std::string const& toType, std::string const& to,
                                          orv::orv_im::TextMessage const& message, std::string& frame) const {
    // These lines are the serializer's own.
    char const* const tag = "orv::orv_im::Serializer";
    if (fromType == toType && from == to) {
        ORV_LOG(3) << tag << ": Cannot serialize a packet where from and to addresses are the same; address=" << from;
        return false;
    }
    try {
        orv::orv_im::PacketHeader const header(
            0, std::make_unique<orv::orv_im::PacketHeaderData>(0, fromType, from, toType, to, message.typeCode()));
        ORV_LOG(7) << tag << ": Including PacketHeader with " << message.name() << ":\n" << header;
        std::string body;
        header.serialize(body);
        message.serialize(body);
        return m_serializer->serialize(body.data(), body.size(), frame, true);
    } catch (orv::orv_im::invalid_message const& e) {
        ORV_LOG(2) << tag << ": Unable to serialize ORV_IM " << message.name() << ": " << e.what();
        return false;
    }
}

QmtVazozizur::SendOutcome QmtVazozizur::prv_sendAddressed(std::string const& fromType, std::string const& from,
                                                          std::string const& toType, std::string const& to,
                                                          orv::orv_im::TextMessage const& message, bool allowQueue,
                                                          Dequeue const& dequeue) {
    std::uint32_t const id = prv_nextId();
    std::string frame;
    if (!prv_serializeAddressed(fromType, from, toType, to, message, frame)) {
        ORV_LOG(3) << st_className << ": Could not serialize " << message << " for sending";
        return {SendResult::PermanentFailure, id};
    }
    ORV_LOG(prv_orvImLogLevel()) << st_className << ": Sending ORV_IM:\n" << message;
    orv::qmt::MessageOut out(orv::qmt::Endpoint(m_profile.guid, ""), id, frame.data(),
                             static_cast<std::uint32_t>(frame.size()), true, std::string(qmt::KeyId::server));
    return {prv_send(out, message.typeCode(), dequeue, allowQueue, false), id};
}

QmtVazozizur::SendOutcome QmtVazozizur::sendProxied(std::vector<std::string> const& pins, char const* tle,
                                                    std::size_t size, Dequeue const& dequeue) {
    std::uint32_t const id = prv_nextId();
    if (size == 0) {
        ORV_LOG(2) << st_className << ": Unable to serialize proxied ORV_IM message with empty pre-serialized TLE";
        return {SendResult::PermanentFailure, id};
    }
    auto const type = static_cast<std::uint8_t>(tle[0]);
    std::string frame;
    m_serializer->serialize(tle, size, frame, !pins.empty());
    ORV_LOG(7) << st_className << ": Sending proxied ORV_IM TLE type=" << orvImTypeName(type);
    auto const frameSize = static_cast<std::uint32_t>(frame.size());
    if (pins.empty()) {
        orv::qmt::MessageOut const out(prv_serverEndpoint(), id, frame.data(), frameSize, true,
                                       std::string(qmt::KeyId::server));
        return {prv_send(out, type, dequeue, true, false), id};
    }
    orv::qmt::MessageOut out(orv::qmt::Endpoint(m_profile.guid, ""), id, frame.data(), frameSize, true,
                             std::string(qmt::KeyId::ep2p));
    out.pins = pins;
    out.flags |= orv::qmt::Flags::Multicast;
    return {prv_send(out, type, dequeue, true, false), id};
}

int QmtVazozizur::prv_handleAdminBlockCommand(std::string const& via, std::int64_t pcid, std::int64_t appInstId,
                                              std::uint32_t command, boost::optional<bool>& newBlockState) {
    std::ostringstream text;
    text << via << " with pcid=" << pcid << " appInstId=0x" << std::hex << appInstId;
    std::string const printVia = text.str();
    bool const blocked = m_profile.isBlocked;
    if (command == 1 && !blocked) {
        ORV_LOG(1) << st_className << ": Blocking ourselves on PAV Server request via " << printVia
                   << "; all outbound traffic will fail";
        newBlockState = true;
        return 0;
    }
    if (command == 1) {
        ORV_LOG(4) << st_className << ": PAV Server requested that this client remain blocked via " << printVia;
        return 0;
    }
    if (command == 2 && blocked) {
        ORV_LOG(4) << st_className << ": Unblocking ourselves on PAV Server request via " << printVia
                   << "; all outbound traffic will now proceed normally";
        newBlockState = false;
        return 0;
    }
    if (command == 2) {
        ORV_LOG(4) << st_className << ": Nothing to do for request from PAV Server to be unblocked via " << printVia
                   << "; already not blocked";
        return 0;
    }
    ORV_LOG(3) << st_className << ": Failing unknown command=" << command << " from PAV Server via " << printVia;
    return 2;
}

}  // namespace pav::core
