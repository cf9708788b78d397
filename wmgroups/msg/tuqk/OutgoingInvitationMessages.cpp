#include "wmgroups/msg/tuqk/OutgoingInvitationMessages.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/msg/PinNumber.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/random.h"

namespace tuq::msg::tuqk {
namespace {

using Length = utils::DataBuffer::Length;

void writeShortString(utils::DataBuffer& out, std::uint8_t fieldTag, std::string const& value) {
    if (value.empty()) return;
    out.writeByte(fieldTag);
    out.writeString(value, Length::oneByte);
}

}  // namespace

void OutgoingInvitationMessage::serialize(utils::DataBuffer& buffer) const {
    try {
        writeShortString(buffer, 0x07, groupDescription);
        buffer.writeByte(0x02);
        buffer.writeInt(pinNumber(inviterPin), true);
        writeShortString(buffer, 0x08, inviterName);
        if (!sharedSecret.empty()) {
            buffer.writeByte(0x03);
            buffer.writeShortBytes(sharedSecret);
        }
        writeShortString(buffer, 0x04, sharedSecretHint);
        buffer.writeByte(0x05);
        buffer.writeShort(invitationId, true);
        if (expiry) {
            buffer.writeByte(0x06);
            buffer.writeLong(*expiry, true);
        }
        buffer.writeByte(0x0A);
        buffer.writeShort(iconIndex > HIGHEST_ICON_INDEX ? 0 : iconIndex, true);
        buffer.writeByte(0x0B);
        buffer.writeBool(reinvite, true);
    } catch (utils::serialization_error const&) {
        ORV_LOG(2) << "OutgoingInvitationMessage: serialization failed";
    }
}

OutgoingJoinMessage::OutgoingJoinMessage() : nonce(utils::randomUint64()) {}

void OutgoingJoinMessage::serialize(utils::DataBuffer& buffer) const {
    buffer.writeShort(invitationId);
    buffer.writeShortBytes(spekePublicKey);
    buffer.writeShortBytes(verifyingPublicKey);
    buffer.writeShortBytes(encryptionPublicKey);
    buffer.writeLong(nonce);
    buffer.writeShort(flag);
}

void OutgoingInviterKeyConfirmationMessage::serialize(utils::DataBuffer& buffer) const {
    buffer.writeShort(invitationId);
    buffer.writeShortBytes(spekePublicKey);
    buffer.writeShortBytes(verifyingPublicKey);
    buffer.writeShortBytes(encryptionPublicKey);
    buffer.writeShortBytes(keyConfirmation);
    buffer.writeLong(nonce);
}

void OutgoingJoinerKeyConfirmationMessage::serialize(utils::DataBuffer& buffer) const {
    buffer.writeShort(invitationId);
    buffer.writeShortBytes(keyConfirmation);
}

void OutgoingInvitationRejectionMessage::serialize(utils::DataBuffer& buffer) const {
    buffer.writeLength(invitationId ? 3 : 1);
    buffer.writeByte(reason);
    if (invitationId) buffer.writeShort(*invitationId);
}

void OutgoingGroupMessage::serialize(utils::DataBuffer& buffer) const {
    buffer.writeByte(tag::GroupMessage);
    // Written as it is read: a base-128 length, whatever the name's size.
    buffer.writeString(groupName, Length::base128);
    for (auto const& message : messages) {
        std::uint8_t const type = message->getType();
        if (type == tag::Invitation) {
            message->serialize(buffer);
            continue;
        }
        buffer.writeByte(type);
        if (type == tag::Rejection) {
            message->serialize(buffer);
            continue;
        }
        utils::DataBuffer body;
        message->serialize(body);
        buffer.writeBuffer(body);
    }
}

void OutgoingSelfPingMessage::serialize(utils::DataBuffer& buffer) const {
    buffer.writeByte(tag::SelfPing);
    buffer.writeString("SelfPing", Length::oneByte);
}

}  // namespace tuq::msg::tuqk
