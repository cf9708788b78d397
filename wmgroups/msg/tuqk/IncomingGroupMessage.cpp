#include "wmgroups/msg/tuqk/IncomingGroupMessage.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/msg/PinNumber.h"
#include "wmgroups/msg/tuqk/OutgoingInvitationMessages.h"
#include "wmgroups/utils/exceptions.h"

#include <cstdio>

namespace tuq::msg::tuqk {
namespace {

char const* const LOG_TAG = "TUQ::msg::tuqk::IncomingGroupMessage";

std::uint32_t remaining(utils::DataBuffer const& buffer) {
    return std::uint32_t(buffer.data().size()) - buffer.getPosition();
}

std::string readShortString(utils::DataBuffer& buffer) {
    std::string out;
    buffer.readString(out, false);
    return out;
}

std::shared_ptr<IncomingMessage> readJoin(utils::DataBuffer& buffer) {
    auto join = std::make_shared<IncomingJoinMessage>();
    join->invitationId = buffer.readShort();
    buffer.readShortBytes(join->spekePublicKey);
    buffer.readShortBytes(join->verifyingPublicKey);
    buffer.readShortBytes(join->encryptionPublicKey);
    // Older joiners send neither nonce nor flag.
    if (remaining(buffer) >= 8) join->nonce = buffer.readLong();
    if (remaining(buffer) >= 2) join->flag = buffer.readShort() != 0;
    return join;
}

std::shared_ptr<IncomingMessage> readInviterConfirmation(utils::DataBuffer& buffer) {
    auto confirmation = std::make_shared<IncomingInviterKeyConfirmationMessage>();
    confirmation->invitationId = buffer.readShort();
    buffer.readShortBytes(confirmation->spekePublicKey);
    buffer.readShortBytes(confirmation->verifyingPublicKey);
    buffer.readShortBytes(confirmation->encryptionPublicKey);
    buffer.readShortBytes(confirmation->keyConfirmation);
    confirmation->nonce = buffer.readLong();
    return confirmation;
}

std::shared_ptr<IncomingMessage> readJoinerConfirmation(utils::DataBuffer& buffer) {
    auto confirmation = std::make_shared<IncomingJoinerKeyConfirmationMessage>();
    confirmation->invitationId = buffer.readShort();
    buffer.readShortBytes(confirmation->keyConfirmation);
    return confirmation;
}

std::shared_ptr<IncomingMessage> readRejection(utils::DataBuffer& buffer) {
    auto rejection = std::make_shared<IncomingInvitationRejectionMessage>();
    std::uint32_t const size = buffer.readLength();
    rejection->reason = buffer.readByte();
    if (size == 3) {
        rejection->invitationId = buffer.readShort();
    } else if (size != 1) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", size & 0xFF);
        ORV_LOG(6) << "TUQ::invite::IncomingInvitationRejectionMessage"
                   << " INVALID INVITATION TAG: " << hex;
        buffer.readByte();
        std::uint32_t const length = buffer.readLength();
        if (length > remaining(buffer)) throw utils::serialization_error("Unexpected end of data.");
        buffer.setPosition(buffer.getPosition() + length);
    }
    return rejection;
}

}  // namespace

std::shared_ptr<IncomingGroupMessage> IncomingGroupMessage::createInstance(utils::DataBuffer& buffer,
                                                                           bool isInvitation) {
    if (buffer.data().empty() || remaining(buffer) == 0) {
        ORV_LOG(2) << LOG_TAG << "::createInstance bad position";
        return nullptr;
    }
    std::uint32_t const start = buffer.getPosition();
    if (buffer.readByte() != tag::GroupMessage) {
        buffer.setPosition(start);
        return nullptr;
    }
    std::shared_ptr<IncomingGroupMessage> message(new IncomingGroupMessage);
    try {
        buffer.readString(message->groupName, true);
        if (isInvitation)
            message->prv_readInviteMessage(buffer);
        else
            message->readInnerMessages(buffer);
        return message;
    } catch (utils::io_error const& e) {
        ORV_LOG(2) << LOG_TAG << "::createInstance cannot create IncomingGroupMessage: " << e.what();
        buffer.setPosition(start);
        return nullptr;
    }
}

void IncomingGroupMessage::prv_readInviteMessage(utils::DataBuffer& buffer) {
    if (remaining(buffer) == 0) {
        ORV_LOG(2) << LOG_TAG << "::prv_readInviteMessage Corrupt message";
        throw utils::serialization_error("Corrupt group message");
    }
    auto invitation = std::make_shared<IncomingInvitationMessage>();
    try {
        while (remaining(buffer) > 0) {
            switch (buffer.readByte()) {
            case 0x02: invitation->inviterPin = pinFromNumber(buffer.readInt(true)); break;
            case 0x03: buffer.readShortBytes(invitation->sharedSecret); break;
            case 0x04: invitation->sharedSecretHint = readShortString(buffer); break;
            case 0x07: invitation->groupDescription = readShortString(buffer); break;
            case 0x08: invitation->inviterName = readShortString(buffer); break;
            case 0x05: invitation->invitationId = buffer.readShort(true); break;
            case 0x0A: invitation->iconIndex = buffer.readShort(true); break;
            case 0x06: invitation->expiry = buffer.readLong(true); break;
            case 0x0B: invitation->reinvite = buffer.readBool(true); break;
            default: break;  // an unknown field tag is passed over alone
            }
        }
    } catch (utils::io_error const&) {
        ORV_LOG(2) << "IncomingInvitationMessage: deserialization failed";
    }
    inner = invitation;
}

void IncomingGroupMessage::readInnerMessages(utils::DataBuffer& buffer) {
    std::uint32_t const begin = buffer.getPosition();
    std::uint8_t const innerTag = buffer.readByte();
    std::uint32_t const length = innerTag == tag::Rejection ? 0 : buffer.readLength();
    std::uint32_t const start = buffer.getPosition();
    try {
        switch (innerTag) {
        case tag::Join: inner = readJoin(buffer); break;
        case tag::InviterKeyConfirmation: inner = readInviterConfirmation(buffer); break;
        case tag::JoinerKeyConfirmation: inner = readJoinerConfirmation(buffer); break;
        case tag::Rejection: inner = readRejection(buffer); break;
        default: break;
        }
    } catch (utils::io_error const& e) {
        if (innerTag == tag::Rejection)
            ORV_LOG(2) << LOG_TAG << ":readInnerMessages Invalid invitation rejection message detected: " << e.what();
        buffer.setPosition(begin);
        throw;
    }
    if (length != 0 && buffer.getPosition() - start != length) {
        ORV_LOG(2) << LOG_TAG << ":readInnerMessages Corrupt group message."
                   << " messageSize: " << length << " preMessageSerializationPosition: " << start
                   << " dataBuffer.getPosition(): " << buffer.getPosition();
        buffer.setPosition(begin);
        throw utils::serialization_error("Corrupt group message");
    }
}

}  // namespace tuq::msg::tuqk
