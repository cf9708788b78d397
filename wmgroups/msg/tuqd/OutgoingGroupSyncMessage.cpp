#include "wmgroups/msg/tuqd/OutgoingGroupSyncMessage.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/msg/tuqd/tags.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::msg::tuqd {

OutgoingGroupSyncMessage::OutgoingGroupSyncMessage(std::string groupName_,
                                                   std::vector<database::MemberKey> const& recipientKeys_,
                                                   std::vector<std::uint8_t> const& signingKey_)
    : groupName(std::move(groupName_)), recipientKeys(recipientKeys_), signingKey(signingKey_) {}

void OutgoingGroupSyncMessage::prv_writeEncryptedMessageKey(utils::DataBuffer& buffer) const {
    utils::DataBuffer header;
    if (!crypto::writeMessageKeyHeader(header, recipientKeys)) {
        ORV_LOG(5) << "TUQ::msg::tuqd"
                   << "prv_writeEncryptedMessageKey: Failed to compute encryption header";
        throw utils::serialization_error("Failed to compute encryption header");
    }
    buffer.writeBuffer(header, false);
}

void OutgoingGroupSyncMessage::serialize(utils::DataBuffer& buffer) const {
    using Length = utils::DataBuffer::Length;
    if (messages.empty()) throw utils::serialization_error("No outgoing sync message present to be sent");
    buffer.writeByte(tag::Message);
    buffer.writeString(groupName, Length::base128);
    prv_writeEncryptedMessageKey(buffer);

    utils::DataBuffer payload;
    for (auto const& message : messages) {
        payload.writeByte(message->isPing() ? tag::Ping : tag::Inner);
        utils::DataBuffer body;
        message->serialize(body);
        payload.writeBuffer(body);
    }

    utils::DataBuffer signedData;
    signedData.writeString(groupName, Length::base128);
    signedData.writeBuffer(payload, false);
    crypto::Bytes signature;
    crypto::sign(signingKey, signedData.data(), signature);

    utils::DataBuffer rest;
    rest.writeByte(tag::Signature);
    rest.writeBytes(signature);
    rest.writeBuffer(payload, false);
    buffer.writeByte(tag::Size);
    buffer.writeBuffer(rest);
}

}  // namespace tuq::msg::tuqd
