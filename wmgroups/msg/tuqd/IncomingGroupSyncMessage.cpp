#include "wmgroups/msg/tuqd/IncomingGroupSyncMessage.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/msg/tuqd/IncomingSyncMessages.h"
#include "wmgroups/msg/tuqd/tags.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"

#include <cstdio>
#include <sstream>

namespace tuq::msg::tuqd {
namespace {

using Length = utils::DataBuffer::Length;

char const* const LOG_TAG = "TUQ::sync::IncomingGroupSyncMessage";
char const* const RECORD_TAG = "IncomingRecordMessage: ";

std::string hex2(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02x", byte);
    return text;
}

// A datagram not signed by its sender's member key: nothing of it is delivered.
struct unverified {};

// The record body could not be read; the buffer goes back to the body's start.
struct bad_record {};

std::uint32_t remaining(utils::DataBuffer const& buffer) {
    return std::uint32_t(buffer.data().size()) - buffer.getPosition();
}

}  // namespace

std::shared_ptr<IncomingGroupSyncMessage> IncomingGroupSyncMessage::createInstance(
    MessageContext& context, database::MemberKey const* senderKey, std::uint64_t receivedAt,
    std::function<void()> const& reportInvalid) {
    utils::DataBuffer& buffer = context.buffer;
    if (buffer.data().empty() || remaining(buffer) == 0) {
        ORV_LOG(5) << "IncomingGroupSyncMessage::createInstance: invalid position";
        return nullptr;
    }
    std::uint32_t const start = buffer.getPosition();
    if (buffer.readByte() != tag::Message) {
        ORV_LOG(5) << "IncomingGroupSyncMessage::createInstance: message tag byte is not 0x01";
        buffer.setPosition(start);
        return nullptr;
    }
    std::shared_ptr<IncomingGroupSyncMessage> message(new IncomingGroupSyncMessage);
    message->sender = context.sender;
    message->m_receivedAt = receivedAt;
    try {
        message->prv_parse(buffer, senderKey);
        return message;
    } catch (unverified const&) {
        ORV_LOG(5) << LOG_TAG
                   << "::createInstance: message not signed by the sender's member key, refused (PIN=" << context.sender
                   << ")";
        if (reportInvalid) reportInvalid();
    } catch (utils::io_error const& e) {
        ORV_LOG(5) << "IncomingGroupSyncMessage::createInstance: caught io exception:" << e.what();
    } catch (utils::tuq_error const& e) {
        ORV_LOG(5) << "IncomingGroupSyncMessage::createInstance: caught tuq exception:" << e.what();
    }
    buffer.setPosition(start);
    return nullptr;
}

void IncomingGroupSyncMessage::prv_parse(utils::DataBuffer& buffer, database::MemberKey const* senderKey) {
    buffer.readString(groupName, true);
    while (remaining(buffer) > 0) {
        std::uint8_t const next = buffer.peekByte();
        switch (next) {
        case tag::Signature: readMessageSignature(buffer, senderKey); break;
        case tag::EphemeralKey: {
            // The message-key header is not needed on receipt.
            utils::DataBuffer::Bytes skipped;
            buffer.readByte();
            buffer.readBytes(skipped);
            while (remaining(buffer) > 0 && buffer.peekByte() == tag::WrappedKey) {
                buffer.readByte();
                buffer.readBytes(skipped);
            }
            break;
        }
        case tag::WrappedKey: {
            utils::DataBuffer::Bytes skipped;
            buffer.readByte();
            buffer.readBytes(skipped);
            break;
        }
        case tag::Size:
            buffer.readByte();
            if (buffer.readLength() != remaining(buffer))
                throw utils::serialization_error("Invalid message size detected.");
            break;
        case tag::Ping:
        case tag::Inner:
            // Only a payload covered by a verified signature is read.
            if (!m_verified) throw unverified();
            prv_readInnerMessages(buffer);
            break;
        default: {
            ORV_LOG(6) << "UNHANDLED TAG: " << hex2(next);
            buffer.readByte();
            std::uint32_t const length = buffer.readLength();
            if (length > remaining(buffer)) throw utils::serialization_error("Unexpected end of data.");
            buffer.setPosition(buffer.getPosition() + length);
            break;
        }
        }
    }
    if (!m_verified) throw unverified();
}

void IncomingGroupSyncMessage::readMessageSignature(utils::DataBuffer& buffer, database::MemberKey const* senderKey) {
    utils::DataBuffer::Bytes signature;
    buffer.readByte();
    buffer.readBytes(signature);
    utils::DataBuffer signedData;
    signedData.writeString(groupName, Length::base128);
    auto const& all = buffer.data();
    signedData.writeBytes(utils::DataBuffer::Bytes(all.begin() + buffer.getPosition(), all.end()), false);
    if (!senderKey || !crypto::verify(senderKey->verificationKey, signedData.data(), signature)) throw unverified();
    m_verified = true;
    ORV_LOG(6) << LOG_TAG << "::readMessageSignature: Signatures match";
}

void IncomingGroupSyncMessage::prv_readInnerMessages(utils::DataBuffer& buffer) {
    while (remaining(buffer) > 0) {
        std::uint8_t const frame = buffer.readByte();
        std::uint32_t const length = buffer.readLength();
        std::uint32_t const start = buffer.getPosition();
        std::shared_ptr<IncomingMessage> message;
        if (frame == tag::Ping)
            message = std::make_shared<IncomingPingMessage>();
        else if (frame == tag::Inner)
            message = prv_readSyncBody(buffer, length);
        else
            ORV_LOG(6) << LOG_TAG << " INVALID INCOMING MESSAGE DETECTED: " << hex2(frame) << " payloadSize=" << length;
        if (message) {
            if (buffer.getPosition() - start != length)
                throw utils::serialization_error("Invalid payload size detected");
            messages.push_back(message);
        } else {
            if (length > std::uint32_t(buffer.data().size()) - start)
                throw utils::serialization_error("Invalid payload size detected");
            buffer.setPosition(start + length);
        }
    }
}

std::shared_ptr<IncomingMessage> IncomingGroupSyncMessage::prv_readSyncBody(utils::DataBuffer& buffer,
                                                                            std::uint32_t length) {
    std::uint32_t const start = buffer.getPosition();
    std::uint32_t const end = start + length;
    try {
        std::uint8_t const bodyTag = buffer.peekByte();
        if (bodyTag == tag::Hello) {
            buffer.readByte();
            std::uint32_t const size = buffer.readLength();
            std::uint32_t const from = buffer.getPosition();
            std::string tableName;
            if (buffer.readByte() == tag::TableName) {
                buffer.readString(tableName, true);
                if (buffer.getPosition() - from == size) return std::make_shared<IncomingHelloMessage>(tableName);
            }
            buffer.setPosition(start);
            return nullptr;
        }
        std::shared_ptr<IncomingSendAllMessage> sendAll;
        if (bodyTag == tag::SendAll) {
            buffer.readByte();
            sendAll = std::make_shared<IncomingSendAllMessage>(buffer.readLong(true));
            if (buffer.getPosition() == end) return sendAll;
        }
        std::shared_ptr<IncomingMessage> body = prv_readRecordBody(buffer, end);
        if (body) {
            if (auto record = std::dynamic_pointer_cast<IncomingRecordMessage>(body)) record->sendAll = sendAll;
            return body;
        }
    } catch (utils::io_error const&) {
        ORV_LOG(6) << LOG_TAG << " Cannot read data (io_error)";
    }
    ORV_LOG(6) << LOG_TAG << " INVALID INCOMING DATA MESSAGE DETECTED: ";
    return nullptr;
}

std::shared_ptr<IncomingMessage> IncomingGroupSyncMessage::prv_readRecordBody(utils::DataBuffer& buffer,
                                                                              std::uint32_t end) {
    std::uint32_t const start = buffer.getPosition();
    try {
        if (buffer.readByte() != tag::Body) throw bad_record();
        std::uint32_t const size = buffer.readLength();
        std::uint32_t const bodyEnd = buffer.getPosition() + size;
        if (buffer.readByte() != tag::TableName) throw bad_record();
        std::string tableName;
        buffer.readString(tableName, true);
        orv::pin::Pin const senderPin = utils::pin::fromString(sender);
        orv::pin::Pin author = senderPin, creator = senderPin;
        std::uint8_t next = buffer.readByte();
        if (next == tag::Author) {
            author = pinFromNumber(buffer.readInt(true));
            next = buffer.readByte();
        }
        if (next == tag::Creator) {
            creator = pinFromNumber(buffer.readInt(true));
            next = buffer.readByte();
        }
        if (next != tag::Time) throw bad_record();
        std::uint64_t const time = buffer.readLong(true);
        if (buffer.getPosition() == bodyEnd) return std::make_shared<IncomingCreateDatabaseMessage>(tableName, time);
        if (buffer.readByte() != tag::Key) throw bad_record();
        std::string key;
        buffer.readString(key, true);
        database::Record record(key);
        if (buffer.getPosition() >= end) {
            ORV_LOG(6) << RECORD_TAG << "Read empty record";
        } else {
            std::uint8_t const valueTag = buffer.readByte();
            if (valueTag == tag::StringValue) {
                std::string value;
                buffer.readString(value, true);
                record.setString(value);
            } else if (valueTag == tag::BytesValue) {
                utils::DataBuffer::Bytes value;
                buffer.readBytes(value);
                record.setByteArray(value);
            } else {
                ORV_LOG(3) << RECORD_TAG << "Bad record value type: " << char(valueTag);
                throw bad_record();
            }
        }
        record.time = time;
        record.author = author;
        record.creator = creator;
        record.timeReceived = m_receivedAt;
        ORV_LOG(6) << RECORD_TAG << "table=" << tableName << " " << record;
        return std::make_shared<IncomingRecordMessage>(tableName, record);
    } catch (utils::io_error const&) {
        ORV_LOG(6) << RECORD_TAG << "Cannot read record (eof_error)";
    } catch (bad_record const&) {
    }
    ORV_LOG(6) << RECORD_TAG << "Cannot create record - resetting buffer";
    buffer.setPosition(start);
    return nullptr;
}

}  // namespace tuq::msg::tuqd
