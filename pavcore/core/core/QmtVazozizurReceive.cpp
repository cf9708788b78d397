// The receive side of the server link: the receive entry, the loop over the TLEs of one ORV_IM
// frame, the table from payload type to route and handler, the routing of text messages, the
// relay of group traffic and the receiver templates that resolve the sender.
#include "pavcore/core/core/QmtVazozizur.h"

#include "crypto/encryptedPin.h"
#include "crypto/exceptions.h"
#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/ConversationReceiver.h"
#include "pavcore/core/core/FileTransferReceiver.h"
#include "pavcore/core/core/InviteAcceptedReceiver.h"
#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/TracedMessage.h"
#include "pavcore/core/core/orvImTypeName.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/qmt/ContentType.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/exceptions.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/AppBoxItemIconRequest.h"
#include "protocol/orv_im/AppBoxItemIconResponse.h"
#include "protocol/orv_im/AppBoxUpdateRequest.h"
#include "protocol/orv_im/AppBoxUpdateResponse.h"
#include "protocol/orv_im/AppIconRequest.h"
#include "protocol/orv_im/AppIconResponse.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/ChannelAddress.h"
#include "protocol/orv_im/ChannelInvitationAcceptedBlob.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "protocol/orv_im/ConfAck.h"
#include "protocol/orv_im/ConfAllowInvite.h"
#include "protocol/orv_im/ConfAllowInviteResponse.h"
#include "protocol/orv_im/ConfInvite.h"
#include "protocol/orv_im/ConfJoin.h"
#include "protocol/orv_im/ConfLeave.h"
#include "protocol/orv_im/ConnectionManageBlob.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/DeleteContactBlob.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/DeviceProfileResponse.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/DeviceSwitchResponse.h"
#include "protocol/orv_im/DeviceSwitched.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/orv_im/InviteAcceptedDataBlob.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/PlatformControlMultiRequest.h"
#include "protocol/orv_im/PlatformControlRequest.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/ReadReceipt.h"
#include "protocol/orv_im/RegistrationInfo.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/ServiceRequest.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/SubMessageEnvelope.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"
#include "protocol/orv_im/exceptions.h"
#include "protocol/qmt/Endpoint.h"
#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/log/SaidOnce.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <cstdio>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
// Invalid payloads are logged by type, size and at most this many bytes.
std::size_t const st_maxLoggedBytes = 32;

std::string hexPrefix(char const* begin, char const* end) {
    std::string hex;
    std::size_t const count = std::min<std::size_t>(static_cast<std::size_t>(end - begin), st_maxLoggedBytes);
    char digits[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(begin[i]));
        hex += digits;
    }
    if (static_cast<std::size_t>(end - begin) > count) hex += "...";
    return hex;
}

std::string textOf(orv::orv_im::Address const& address) { return address.text(); }
std::string textOf(orv::orv_im::ChannelAddress const& address) { return address.text(); }
std::string textOf(orv::qmt::Endpoint const& endpoint) {
    std::ostringstream out;
    out << endpoint;
    return out.str();
}
std::string textOf(std::string const& text) { return text; }

// A row without a handler yet drops what its route read.
template <typename Handler, typename... Args>
void callHandler(Handler const& handler, Args const&... args) {
    if constexpr (!std::is_same_v<Handler, std::nullptr_t>) handler(args...);
}

// A peer's text or read receipt shares the batch of the datagrams waiting with it; any other message
// may need a store outside any transaction, and runs alone after what joined has committed.
void enterBatch(orv::db::Database& database, std::uint8_t type, orv::orv_im::Deserializer const& frame) {
    orv::db::Batch* const batch = database.batch();
    if (!batch) return;
    bool const peerText =
        type == orv::orv_im::TextMessage::st_typeCode && !frame.sourceChannel() && !frame.destinationChannel();
    if (peerText || type == orv::orv_im::ReadReceipt::st_typeCode)
        batch->join();
    else
        batch->cut();
}
}  // namespace

// One TLE being handled: the frame it belongs to and the read position, which the route moves
// past the TLE.
struct QmtVazozizur::Inbound {
    orv::qmt::MessageIn const& message;
    orv::orv_im::Deserializer const& frame;
    char const*& position;
    char const* end;
};

template <typename T>
void QmtVazozizur::prv_logReceivedFrom(T const& source, orv::orv_im::Tle const& message) const {
    ORV_LOG(prv_orvImLogLevel()) << st_className << ": Received from " << textOf(source) << ":\n"
                                 << TracedMessage{message};
}

std::string QmtVazozizur::prv_sourcePin(orv::qmt::Endpoint const& endpoint) const {
    if (auto const pin = orv::qmt::peerPin(endpoint)) return pin->text();
    throw orv::orv_im::invalid_message("not from a PIN");
}

bool QmtVazozizur::prv_isFromServer(orv::qmt::Endpoint const& endpoint) const {
    // The server's own datagrams never carry a PIN; peer traffic always does.
    return !orv::qmt::peerPin(endpoint);
}

template <typename T>
bool QmtVazozizur::prv_checkRequestId(T const& response, orv::qmt::Endpoint const& endpoint,
                                      std::uint8_t expectedType) {
    prv_logReceivedFrom(endpoint, response);
    auto const requestId = static_cast<std::int32_t>(response.requestId());
    auto const found = m_serverRequests.find(requestId);
    if (found != m_serverRequests.end() && found->second.type == expectedType) {
        m_serverRequests.erase(found);
        return true;
    }
    ORV_LOG(4) << st_className << ": Received " << response.name() << " with unrecognized requestId=" << requestId
               << " from " << endpoint << "; ignoring";
    return false;
}

// Route E: the server's own messages, never taken from a PIN.
template <typename T, typename Handler>
void QmtVazozizur::prv_addFromServer(Handler handler) {
    m_dispatch[T::st_typeCode] = [this, handler](Inbound& in) {
        T const message(in.position, in.end);
        if (!prv_isFromServer(in.message.from)) {
            ORV_LOG(4) << st_className << ": Ignoring " << message.name() << " from " << in.message.from
                       << "; only the PAV Server sends it";
            return;
        }
        prv_logReceivedFrom(in.message.from, message);
        callHandler(handler, message, in.message.from);
    };
}

// Route Q: a response, handled only when it answers the outstanding request of its type.
template <typename T, typename Handler>
void QmtVazozizur::prv_addResponse(std::uint8_t expectedType, Handler handler) {
    m_dispatch[T::st_typeCode] = [this, expectedType, handler](Inbound& in) {
        T const message(in.position, in.end);
        if (!prv_isFromServer(in.message.from)) {
            ORV_LOG(4) << st_className << ": Ignoring " << message.name() << " from " << in.message.from
                       << "; only the PAV Server sends it";
            return;
        }
        if (prv_checkRequestId(message, in.message.from, expectedType)) callHandler(handler, message, in.message.from);
    };
}

// The handler gets the message and the sender's PIN.
template <typename T, typename Handler>
void QmtVazozizur::prv_addFromPin(Handler handler) {
    m_dispatch[T::st_typeCode] = [this, handler](Inbound& in) {
        T const message(in.position, in.end);
        std::string const pin = prv_sourcePin(in.message.from);
        prv_logReceivedFrom(pin, message);
        callHandler(handler, message, pin);
    };
}

namespace {
orv::orv_im::Address senderAddress(orv::orv_im::Deserializer const& frame, std::string const& pin) {
    boost::optional<std::int64_t> registrationId;
    if (frame.sourceAddress()) registrationId = frame.sourceAddress()->registrationId();
    return orv::orv_im::Address(registrationId, std::set<orv::pin::Pin>{orv::pin::Pin(pin)});
}
}  // namespace

// The handler gets the message and the sender's address: the header's registration id and the PIN.
template <typename T, typename Handler>
void QmtVazozizur::prv_addFromAddress(Handler handler) {
    m_dispatch[T::st_typeCode] = [this, handler](Inbound& in) {
        T const message(in.position, in.end);
        orv::orv_im::Address const address = senderAddress(in.frame, prv_sourcePin(in.message.from));
        prv_logReceivedFrom(address, message);
        callHandler(handler, message, address);
    };
}

// The handler gets the message and the sender's user and contact; anything from a non-contact is
// dropped.
template <typename T, typename Handler>
void QmtVazozizur::prv_addFromContact(Handler handler) {
    m_dispatch[T::st_typeCode] = [this, handler](Inbound& in) {
        T const message(in.position, in.end);
        orv::orv_im::Address const address = senderAddress(in.frame, prv_sourcePin(in.message.from));
        prv_logReceivedFrom(address, message);
        try {
            data::User::Fields fields;
            fields.pins = address.pins();
            data::User const user(m_db, fields, data::User::Match{false, false});
            if (!user.contactId()) throw data::not_found(address.text() + " has no contact id");
            data::Contact const contact(m_db, user);
            callHandler(handler, message, user, contact);
        } catch (orv::db::db_error const& e) {
            if (dynamic_cast<data::not_found const*>(&e)) {
                ORV_LOG(4) << st_className << ": Ignoring " << message.name() << " from non-contact " << address.text();
                return;
            }
            // A busy or failing store: the server keeps the frame and delivers it again.
            if (orv::db::isTransient(e.resultCode())) throw;
            ORV_LOG(2) << st_className << ": Failed to process " << message.name() << " from " << address.text()
                       << ", could not retrieve contact: " << e.what();
        }
    };
}

void QmtVazozizur::prv_buildDispatchTable() {
    namespace im = orv::orv_im;
    using Endpoint = orv::qmt::Endpoint;
    using User = data::User;
    using Contact = data::Contact;

    m_dispatch[im::TextMessage::st_typeCode] = [this](Inbound& in) { prv_receiveText(in); };
    prv_addFromAddress<im::NotificationDataBlob>([this](im::NotificationDataBlob const& m, im::Address const& sender) {
        prv_handleNotificationDataBlob(m, sender);
    });
    prv_addFromContact<im::ChannelInvitationBlob>(
        [this](im::ChannelInvitationBlob const& m, User const& user, Contact const&) {
            m_channelReceiver.incomingInvitation(user, m);
        });
    prv_addFromContact<im::ChannelInvitationAcceptedBlob>(
        [this](im::ChannelInvitationAcceptedBlob const& m, User const& user, Contact const&) {
            m_channelReceiver.invitationAccepted(user, m);
        });
    prv_addFromAddress<im::DeviceSwitchConfirm>([this](im::DeviceSwitchConfirm const& m, im::Address const& source) {
        prv_receiveDeviceSwitchConfirm(m, source);
    });
    prv_addFromPin<im::InviteAcceptedDataBlob>([this](im::InviteAcceptedDataBlob const& m, std::string const& pin) {
        m_invitationManager.receiveInviteAccepted(m, pin);
    });
    prv_addFromPin<im::ReadReceipt>(
        [this](im::ReadReceipt const& m, std::string const& pin) { m_conversationManager.receiveReadReceipt(m, pin); });
    prv_addFromPin<im::ConfInvite>(
        [this](im::ConfInvite const& m, std::string const& pin) { m_conversationManager.receiveConfInvite(m, pin); });
    prv_addFromPin<im::ConfAck>(
        [this](im::ConfAck const& m, std::string const& pin) { m_conversationManager.receiveConfAck(m, pin); });
    prv_addFromPin<im::ConfJoin>(
        [this](im::ConfJoin const& m, std::string const& pin) { m_conversationManager.receiveConfJoin(m, pin); });
    prv_addFromPin<im::ConfLeave>(
        [this](im::ConfLeave const& m, std::string const& pin) { m_conversationManager.receiveConfLeave(m, pin); });
    m_dispatch[im::ChangeInfoBlob::st_typeCode] = [this](Inbound& in) {
        prv_receiveChangeInfoBlobTle(in.position, in.end, in.message.from, in.frame);
    };
    m_dispatch[im::DeleteContactBlob::st_typeCode] = [this](Inbound& in) {
        prv_receiveDeleteContactBlobTle(in.position, in.end, in.message.from, in.frame);
    };
    prv_addFromPin<im::RegistrationInfo>(
        [this](im::RegistrationInfo const& m, std::string const& pin) { prv_receiveRegistrationInfo(m, pin); });
    prv_addFromPin<im::FileTransferBlob>([this](im::FileTransferBlob const& m, std::string const& pin) {
        m_fileTransferManager.receive(m, orv::pin::Pin(pin));
    });
    prv_addFromContact<im::ContactVerification>(
        [this](im::ContactVerification const& m, User const& user, Contact const& contact) {
            prv_receiveContactVerification(m, user, contact);
        });
    prv_addFromContact<im::ConnectionManageBlob>(
        [this](im::ConnectionManageBlob const& m, User const& user, Contact const&) {
            m_platformReceiver.receiveConnectionManageBlob(m, user);
        });
    prv_addFromContact<im::ServiceRequest>(
        [this](im::ServiceRequest const& m, User const& user, Contact const&) { prv_receiveServiceRequest(m, user); });
    prv_addFromPin<im::ConfAllowInvite>([this](im::ConfAllowInvite const& m, std::string const& pin) {
        m_conversationManager.receiveConfAllowInvite(m, pin);
    });
    prv_addFromPin<im::ConfAllowInviteResponse>([this](im::ConfAllowInviteResponse const& m, std::string const& pin) {
        m_conversationManager.receiveConfAllowInviteResponse(m, pin);
    });
    prv_addFromServer<im::PlatformControlMultiRequest>(
        [this](im::PlatformControlMultiRequest const& m, Endpoint const& source) {
            prv_receivePlatformControlMultiRequest(m, source);
        });
    prv_addResponse<im::WmidAuthenticationResponse>(
        41, [this](im::WmidAuthenticationResponse const& m, Endpoint const& source) {
            prv_receiveWmidAuthenticationResponse(m, source);
        });
    prv_addFromServer<im::RegistrationResponse>([this](im::RegistrationResponse const& m, Endpoint const& source) {
        prv_receiveRegistrationResponse(m, source);
    });
    prv_addResponse<im::EmailAuthenticationResponse>(
        68, [this](im::EmailAuthenticationResponse const& m, Endpoint const& source) {
            prv_receiveEmailAuthenticationResponse(m, source);
        });
    prv_addFromServer<im::ContactListUpdate>(
        [this](im::ContactListUpdate const& m, Endpoint const&) { prv_receiveContactListUpdate(m); });
    prv_addResponse<im::UserProfileResponse>(77, [this](im::UserProfileResponse const& m, Endpoint const& source) {
        prv_receiveUserProfileResponse(m, source);
    });
    prv_addFromServer<im::DisplayImageUpdate>(
        [this](im::DisplayImageUpdate const& m, Endpoint const&) { prv_handleDisplayImageUpdate(m); });
    prv_addResponse<im::DeviceSwitchResponse>(82, [this](im::DeviceSwitchResponse const& m, Endpoint const& source) {
        prv_receiveDeviceSwitchResponse(m, source);
    });
    prv_addResponse<im::ContactListUpdateResponse>(75, [this](im::ContactListUpdateResponse const& m, Endpoint const&) {
        prv_receiveContactListUpdateResponse(m);
    });
    prv_addFromServer<im::ReRegistrationRequest>([this](im::ReRegistrationRequest const& m, Endpoint const& source) {
        prv_receiveReRegistrationRequest(m, source);
    });
    prv_addFromServer<im::DeviceSwitched>(
        [this](im::DeviceSwitched const& m, Endpoint const& source) { prv_receiveDeviceSwitched(m, source); });
    prv_addResponse<im::SetDisplayImageResponse>(
        81, [this](im::SetDisplayImageResponse const& m, Endpoint const&) { prv_handleSetDisplayImageResponse(m); });
    prv_addFromContact<im::ContactKeyExchange>(
        [this](im::ContactKeyExchange const& m, User const& user, Contact const& contact) {
            prv_receiveContactKeyExchange(m, user, contact);
        });
    prv_addFromServer<im::DeviceProfileResponse>(
        [this](im::DeviceProfileResponse const& m, Endpoint const&) { prv_receiveDeviceProfileResponse(m); });
    prv_addFromPin<im::AppBoxItemIconRequest>([this](im::AppBoxItemIconRequest const& m, std::string const& pin) {
        prv_receiveAppBoxItemIconRequest(m, pin);
    });
    prv_addFromPin<im::AppBoxItemIconResponse>([this](im::AppBoxItemIconResponse const& m, std::string const& pin) {
        prv_receiveAppBoxItemIconResponse(m, pin);
    });
    prv_addFromContact<im::AppBoxUpdateResponse>([this](im::AppBoxUpdateResponse const& m, User const& user,
                                                        Contact const&) { prv_receiveAppBoxUpdateResponse(m, user); });
    prv_addFromPin<im::AppBoxUpdateRequest>(
        [this](im::AppBoxUpdateRequest const& m, std::string const& pin) { prv_receiveAppBoxUpdateRequest(m, pin); });
    prv_addFromContact<im::PlatformNotification>(
        [this](im::PlatformNotification const& m, User const& user, Contact const&) {
            m_platformReceiver.receivePlatformNotification(m, user);
        });
    m_dispatch[im::SubMessageEnvelope::st_typeCode] = [this](Inbound& in) { prv_receiveSubMessage(in); };
    prv_addFromServer<im::PlatformControlRequest>([this](im::PlatformControlRequest const& m, Endpoint const& source) {
        prv_receivePlatformControlRequest(m, source);
    });
    prv_addFromServer<im::PlatformRegistrationResponse>(
        [this](im::PlatformRegistrationResponse const& m, Endpoint const&) {
            m_platformReceiver.receivePlatformRegistrationResponse(m);
        });

    // The groups service's traffic passes unchanged.
    for (std::uint8_t type : {55, 56, 96, 101, 102, 103, 104, 106, 107, 108, 109}) {
        m_dispatch[type] = [this](Inbound& in) { prv_proxyToGroups(in); };
    }
    m_dispatch[im::SharedGroupPinUpdateRequest::st_typeCode] = [this](Inbound& in) { prv_proxyDecryptedPinUpdate(in); };
}

orv::qmt::ReceiveResult::type QmtVazozizur::receive(orv::qmt::MessageIn const& message,
                                                    std::string const& contentType) {
    using orv::qmt::ReceiveResult;
    if (contentType == qmt::ContentType::OrvIm) return prv_receiveOrvIm(message);
    if (contentType == qmt::ContentType::KeyNego) {
        try {
            if (prv_isFromServer(message.from)) {
                prv_receiveKeyNego(message);
            } else {
                ORV_LOG(4) << st_className << ": Ignoring KEYNEGO " << message << "; only the PAV Server sends it";
            }
        } catch (std::exception const& e) {
            ORV_LOG(2) << st_className << ": Failed to handle KEYNEGO " << message << ": " << e.what();
        }
        return ReceiveResult::Delivered;
    }
    // Redelivering it would not help: nothing here takes that content type.
    ORV_LOG(3) << st_className << ": Ignoring unexpected contentType=\"" << contentType << "\" and returning "
               << ReceiveResult::Delivered;
    return ReceiveResult::Delivered;
}

orv::qmt::ReceiveResult::type QmtVazozizur::prv_receiveOrvIm(orv::qmt::MessageIn const& message) {
    using orv::qmt::ReceiveResult;
    char const* const begin = message.data;
    char const* const end = begin + message.size;
    char const* position = nullptr;
    // Type, size and the first bytes only: a payload may carry texts and keys.
    auto const logInvalid = [&](char const* what) {
        std::string const type =
            position >= begin && position < end ? orvImTypeName(static_cast<std::uint8_t>(*position)) : "none";
        ORV_LOG(4) << st_className << ": Received invalid ORV_IM " << message << " type=" << type << " payload["
                   << hexPrefix(begin, end) << "]: " << what;
    };
    orv::db::Database& database = m_db.m_database;
    std::uint64_t const failuresBefore = database.storeFailures();
    std::int64_t const changesBefore = database.totalChanges();
    orv::log::SaidOnce::Try const trying(m_inboundSaid);
    // A frame that wrote and met no failure of the store: the next wait says its errors again.
    struct Cleared {
        orv::db::Database& database;
        std::uint64_t failures;
        std::int64_t changes;
        orv::log::SaidOnce& said;
        ~Cleared() {
            if (database.storeFailures() == failures && database.totalChanges() != changes) said.clear();
        }
    } const cleared{database, failuresBefore, changesBefore, m_inboundSaid};
    try {
        orv::orv_im::Deserializer const frame(begin, end);
        if (frame.header()) {
            ORV_LOG(7) << st_className << ": Received from " << message.from << ":\n" << *frame.header();
        }
        if (frame.packetInfo()) {
            ORV_LOG(7) << st_className << ": Received from " << message.from << ":\n" << *frame.packetInfo();
        }
        position = frame.payloadBegin();
        char const* const payloadEnd = frame.payloadEnd();
        while (position < payloadEnd) {
            if (payloadEnd - position <= 1) {
                ORV_LOG(4) << st_className << ": Ignoring message because TLE is too short in " << message;
                return ReceiveResult::Delivered;
            }
            auto const type = static_cast<std::uint8_t>(*position);
            ORV_LOG(5) << st_className << ": Received ORV_IM " << orvImTypeName(type) << " from " << message.from;
            enterBatch(m_db.m_database, type, frame);
            char const* const before = position;
            auto const row = m_dispatch.find(type);
            if (row == m_dispatch.end()) {
                ORV_LOG(6) << st_className << ": Ignoring ORV_IM message type=" << static_cast<unsigned>(type);
                try {
                    orv::bits::TleReader const tle(position, payloadEnd);
                    position = tle.payloadEnd;
                } catch (orv::bits::invalid_tle const& e) {
                    position = before;
                    throw orv::orv_im::invalid_message("can't skip invalid TLE tag=" + std::to_string(type) + ": " +
                                                       e.what());
                }
            } else {
                Inbound in{message, frame, position, payloadEnd};
                row->second(in);
            }
            // A reader that did not move would hold the loop for ever.
            if (position <= before || position > payloadEnd) {
                position = before;
                throw orv::orv_im::invalid_message("TLE of type=" + std::to_string(type) + " not consumed");
            }
        }
        return ReceiveResult::Delivered;
    } catch (not_delivered const& e) {
        ORV_LOG(4) << st_className << ": Refusing delivery of ORV_IM " << message << ": " << e.what();
        return e.transient() ? ReceiveResult::NotDelivered : ReceiveResult::Delivered;
    } catch (orv::orv_im::exception const& e) {
        logInvalid(e.what());
    } catch (orv::bits::exception const& e) {
        logInvalid(e.what());
    } catch (orv::pin::exception const& e) {
        logInvalid(e.what());
    } catch (orv::db::db_error const& e) {
        if (orv::db::isTransient(e.resultCode())) {
            ORV_LOG(2) << st_className << ": Store unavailable while handling ORV_IM " << message << ": " << e.what()
                       << "; returning " << ReceiveResult::NotDelivered;
            return ReceiveResult::NotDelivered;
        }
        ORV_LOG(2) << st_className << ": Store error while handling ORV_IM " << message << ": " << e.what();
    } catch (std::exception const& e) {
        ORV_LOG(2) << st_className << ": Failed to handle ORV_IM " << message << ": " << e.what();
    } catch (...) {
        ORV_LOG(2) << st_className << ": Failed to handle ORV_IM " << message << ": unknown error";
    }
    return ReceiveResult::Delivered;
}

void QmtVazozizur::prv_receiveText(Inbound& in) {
    namespace im = orv::orv_im;
    auto const& frame = in.frame;
    if (frame.sourceChannel() && frame.destinationAddresses()) {
        im::TextMessage const message(in.position, in.end);
        prv_logReceivedFrom(*frame.sourceChannel(), message);
        m_conversationManager.receiveTextMessageFromChannel(message, *frame.sourceChannel());
        return;
    }
    if (frame.sourceAddress() && frame.destinationChannel()) {
        im::Address const& source = *frame.sourceAddress();
        // To a channel: the sender is the lowest PIN of the header's source.
        if (!source.pins().empty()) prv_checkPacketHeaderSource(source, source.pins().begin()->text());
        im::TextMessage const message(in.position, in.end);
        prv_logReceivedFrom(source, message);
        m_conversationManager.receiveChannelTextMessage(message, source, *frame.destinationChannel());
        return;
    }
    if (frame.sourceChannel() || frame.destinationChannel()) {
        throw im::invalid_message("Source channel address or destination channel address are set but not expected");
    }
    std::string const pin = prv_sourcePin(in.message.from);
    if (frame.sourceAddress()) prv_checkPacketHeaderSource(*frame.sourceAddress(), pin);
    im::TextMessage const message(in.position, in.end);
    prv_logReceivedFrom(pin, message);
    m_conversationManager.prv_receiveTextMessage(message, pin);
}

void QmtVazozizur::prv_receiveSubMessage(Inbound& in) {
    namespace im = orv::orv_im;
    im::SubMessageEnvelope const envelope(in.position, in.end);
    std::string const& data = envelope.data();
    if (data.empty()) throw im::invalid_message("SubMessageEnvelope without a sub-message");
    char const* position = data.data();
    char const* const end = data.data() + data.size();
    // Sub-messages have the wide TLE form: a 4-byte type.
    std::uint32_t subType = 0;
    {
        char const* probe = position;
        try {
            subType = orv::bits::TleReader(probe, end, orv::bits::TleForm::Wide).type;
        } catch (orv::bits::invalid_tle const& e) {
            throw im::invalid_message(std::string("SubMessageEnvelope with an invalid sub-message: ") + e.what());
        }
    }
    ORV_LOG(5) << st_className << ": Received ORV_IM SubMessage " << subType << " from " << in.message.from;
    if (subType == im::AppIconRequest::st_typeCode || subType == im::AppIconResponse::st_typeCode) {
        std::string const pin = prv_sourcePin(in.message.from);
        if (subType == im::AppIconRequest::st_typeCode) {
            im::AppIconRequest const request(position, end);
            prv_logReceivedFrom(pin, request);
            prv_receiveAppIconRequest(request, pin);
        } else {
            im::AppIconResponse const response(position, end);
            prv_logReceivedFrom(pin, response);
            prv_receiveAppIconResponse(response, pin);
        }
        return;
    }
    ORV_LOG(6) << st_className << ": Ignoring ORV_IM SubMessage type=" << subType;
}

void QmtVazozizur::prv_proxyToGroups(Inbound& in) {
    char const* const begin = in.position;
    auto const type = static_cast<std::uint8_t>(*begin);
    try {
        orv::bits::TleReader const tle(in.position, in.end);
        in.position = tle.payloadEnd;
    } catch (orv::bits::invalid_tle const& e) {
        in.position = begin;
        throw orv::orv_im::invalid_message("can't proxy invalid TLE tag=" + std::to_string(type) + ": " + e.what());
    }
    m_proxyOrvIm(type, in.message.from, begin, static_cast<std::size_t>(in.position - begin));
}

void QmtVazozizur::prv_proxyDecryptedPinUpdate(Inbound& in) {
    namespace im = orv::orv_im;
    im::SharedGroupPinUpdateRequest const request(in.position, in.end);
    ORV_LOG(7) << st_className << ": Received from " << in.message.from << ":\n" << request;
    std::string decryptedPin;
    try {
        decryptedPin = crypto::decryptPin(m_profile.keyNegoEncryptionKey, request.encryptedNewDevicePIN()).text();
    } catch (crypto::pin_encryption_error const& e) {
        ORV_LOG(2) << st_className << ": Can't decrypt PIN in " << request.name()
                   << " for proxying; dropping: " << e.what();
        return;
    }
    std::string tle;
    try {
        im::SharedGroupPinUpdateRequest const decrypted(request.transactionId(), request.groupId(),
                                                        request.memberRegistrationId(), decryptedPin,
                                                        request.expiryTime());
        ORV_LOG(7) << st_className << ": Proxying decrypted PIN from " << in.message.from << ":\n" << decrypted;
        decrypted.serialize(tle);
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Can't create decrypted form of " << request.name()
                   << " for proxying; dropping: " << e.what();
        return;
    }
    m_proxyOrvIm(im::SharedGroupPinUpdateRequest::st_typeCode, in.message.from, tle.data(), tle.size());
}

}  // namespace pav::core
