// A received key or invitation message: the group name and its one inner message.
#ifndef TUQ_MSG_TUQK_INCOMINGGROUPMESSAGE_H
#define TUQ_MSG_TUQK_INCOMINGGROUPMESSAGE_H

#include "runtime/pin/Pin.h"
#include "wmgroups/msg/Message.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tuq::msg::tuqk {

using Bytes = std::vector<std::uint8_t>;

class IncomingInvitationMessage : public IncomingMessage {
public:
    std::string groupDescription;
    orv::pin::Pin inviterPin;
    std::string inviterName;
    Bytes sharedSecret;
    std::string sharedSecretHint;
    std::uint16_t invitationId = 0;
    boost::optional<std::uint64_t> expiry;
    std::uint16_t iconIndex = 0;
    bool reinvite = false;
};

class IncomingJoinMessage : public IncomingMessage {
public:
    std::uint16_t invitationId = 0;
    Bytes spekePublicKey;
    Bytes verifyingPublicKey;
    Bytes encryptionPublicKey;
    std::uint64_t nonce = 0;
    bool flag = false;
};

class IncomingInviterKeyConfirmationMessage : public IncomingMessage {
public:
    std::uint16_t invitationId = 0;
    Bytes spekePublicKey;
    Bytes verifyingPublicKey;
    Bytes encryptionPublicKey;
    Bytes keyConfirmation;
    std::uint64_t nonce = 0;
};

class IncomingJoinerKeyConfirmationMessage : public IncomingMessage {
public:
    std::uint16_t invitationId = 0;
    Bytes keyConfirmation;
};

class IncomingInvitationRejectionMessage : public IncomingMessage {
public:
    std::uint8_t reason = 0;
    boost::optional<std::uint16_t> invitationId;
};

class IncomingGroupMessage : public IncomingMessage {
public:
    // isInvitation: the buffer holds a decoded invitation, not a datagram of the key socket.
    static std::shared_ptr<IncomingGroupMessage> createInstance(utils::DataBuffer& buffer, bool isInvitation);

    template <typename T>
    T const* as() const {
        return dynamic_cast<T const*>(inner.get());
    }
    IncomingInvitationMessage const* invitation() const { return as<IncomingInvitationMessage>(); }
    IncomingJoinMessage const* join() const { return as<IncomingJoinMessage>(); }
    IncomingInviterKeyConfirmationMessage const* inviterKeyConfirmation() const {
        return as<IncomingInviterKeyConfirmationMessage>();
    }
    IncomingJoinerKeyConfirmationMessage const* joinerKeyConfirmation() const {
        return as<IncomingJoinerKeyConfirmationMessage>();
    }
    IncomingInvitationRejectionMessage const* rejection() const { return as<IncomingInvitationRejectionMessage>(); }

    std::string groupName;
    std::shared_ptr<IncomingMessage> inner;

private:
    void prv_readInviteMessage(utils::DataBuffer& buffer);
    void readInnerMessages(utils::DataBuffer& buffer);
};

}  // namespace tuq::msg::tuqk

#endif
