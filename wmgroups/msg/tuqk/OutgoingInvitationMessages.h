// The entries of an outgoing key or invitation message, and the whole messages around them.
#ifndef TUQ_MSG_TUQK_OUTGOINGINVITATIONMESSAGES_H
#define TUQ_MSG_TUQK_OUTGOINGINVITATIONMESSAGES_H

#include "runtime/pin/Pin.h"
#include "wmgroups/msg/Message.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::msg::tuqk {

using Bytes = std::vector<std::uint8_t>;

namespace tag {
constexpr std::uint8_t GroupMessage = 0x01;
constexpr std::uint8_t SelfPing = 0x20;
constexpr std::uint8_t Invitation = 0x29;
constexpr std::uint8_t Join = 0x30;
constexpr std::uint8_t InviterKeyConfirmation = 0x31;
constexpr std::uint8_t JoinerKeyConfirmation = 0x32;
constexpr std::uint8_t Rejection = 0x7F;
}  // namespace tag

class OutgoingInnerInvitationMessage : public OutgoingInnerMessage {
public:
    virtual std::uint8_t getType() const = 0;
};

class OutgoingInvitationMessage : public OutgoingInnerInvitationMessage {
public:
    static constexpr std::uint16_t HIGHEST_ICON_INDEX = 14;
    explicit OutgoingInvitationMessage(orv::pin::Pin const& inviterPin_) : inviterPin(inviterPin_) {}
    std::uint8_t getType() const override { return tag::Invitation; }
    void serialize(utils::DataBuffer& buffer) const override;
    void setIconIndex(std::uint16_t index) { iconIndex = index > HIGHEST_ICON_INDEX ? 0 : index; }

    std::string groupDescription;
    orv::pin::Pin const& inviterPin;
    std::string inviterName;
    Bytes sharedSecret;
    std::string sharedSecretHint;
    std::uint16_t invitationId = 0;
    boost::optional<std::uint64_t> expiry;
    std::uint16_t iconIndex = 0;
    bool reinvite = false;
};

class OutgoingJoinMessage : public OutgoingInnerInvitationMessage {
public:
    // Draws the nonce.
    OutgoingJoinMessage();
    std::uint8_t getType() const override { return tag::Join; }
    void serialize(utils::DataBuffer& buffer) const override;

    std::string inviterPin;  // addressing only
    std::uint16_t invitationId = 0;
    Bytes spekePublicKey;
    std::uint8_t flag = 1;
    Bytes unwritten;
    Bytes verifyingPublicKey;
    Bytes encryptionPublicKey;
    std::uint64_t nonce;
};

class OutgoingInviterKeyConfirmationMessage : public OutgoingInnerInvitationMessage {
public:
    std::uint8_t getType() const override { return tag::InviterKeyConfirmation; }
    void serialize(utils::DataBuffer& buffer) const override;

    std::uint16_t invitationId = 0;
    Bytes spekePublicKey;
    Bytes verifyingPublicKey;
    Bytes encryptionPublicKey;
    Bytes keyConfirmation;
    std::uint64_t nonce = 0;
};

class OutgoingJoinerKeyConfirmationMessage : public OutgoingInnerInvitationMessage {
public:
    std::uint8_t getType() const override { return tag::JoinerKeyConfirmation; }
    void serialize(utils::DataBuffer& buffer) const override;

    std::uint16_t invitationId = 0;
    Bytes keyConfirmation;
};

class OutgoingInvitationRejectionMessage : public OutgoingInnerInvitationMessage {
public:
    OutgoingInvitationRejectionMessage(std::uint8_t reason_, boost::optional<std::uint16_t> invitationId_)
        : reason(reason_), invitationId(invitationId_) {}
    std::uint8_t getType() const override { return tag::Rejection; }
    void serialize(utils::DataBuffer& buffer) const override;

    std::uint8_t reason;
    boost::optional<std::uint16_t> invitationId;
};

class OutgoingGroupMessage : public OutgoingOuterMessage {
public:
    explicit OutgoingGroupMessage(std::string groupName_) : groupName(std::move(groupName_)) {}
    void add(std::unique_ptr<OutgoingInnerInvitationMessage> message) { messages.push_back(std::move(message)); }
    void serialize(utils::DataBuffer& buffer) const override;

    std::string groupName;
    std::vector<std::unique_ptr<OutgoingInnerInvitationMessage>> messages;
};

class OutgoingSelfPingMessage : public OutgoingOuterMessage {
public:
    void serialize(utils::DataBuffer& buffer) const override;
};

}  // namespace tuq::msg::tuqk

#endif
