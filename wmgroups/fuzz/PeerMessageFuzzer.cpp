// libFuzzer target: any bytes as a received group sync or key message. The first byte picks the reader:
// 0 the group sync datagram as received, 1 the rest as the payload of a group sync message that the
// sender's key signed (so the inner messages are reached), 2 a key message from the key socket, 3 a
// decoded invitation. A refused input must leave the buffer where it was.
#include "runtime/log/SlogHelper.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/msg/tuqd/IncomingGroupSyncMessage.h"
#include "wmgroups/msg/tuqk/IncomingGroupMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<tuq::crypto::PublicPrivateKeyPair> st_signing;
tuq::database::MemberKey st_senderKey;

void requirePosition(tuq::utils::DataBuffer const& buffer, bool parsed) {
    if (!parsed && buffer.getPosition() != 0) {
        std::fprintf(stderr, "refused input moved the buffer position\n");
        std::abort();
    }
}

tuq::utils::DataBuffer::Bytes signedDatagram(tuq::utils::DataBuffer::Bytes const& payload) {
    using tuq::utils::DataBuffer;
    DataBuffer signedData;
    signedData.writeString("g", DataBuffer::Length::base128);
    signedData.writeBytes(payload, false);
    tuq::crypto::Bytes signature;
    tuq::crypto::sign(st_signing->privateKey, signedData.data(), signature);
    DataBuffer rest;
    rest.writeByte(0x00);
    rest.writeBytes(signature);
    rest.writeBytes(payload, false);
    DataBuffer out;
    out.writeByte(0x01);
    out.writeString("g", DataBuffer::Length::base128);
    out.writeByte(0x05);
    out.writeBuffer(rest);
    return out.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orv::log::detail::setThreshold(-1);
    st_signing = tuq::crypto::generateKeyPair();
    if (!st_signing) std::abort();
    st_senderKey.verificationKey = st_signing->publicKey;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0) return 0;
    tuq::utils::DataBuffer::Bytes input(data + 1, data + size);
    switch (data[0] & 3) {
        case 0:
        case 1: {
            tuq::utils::DataBuffer buffer((data[0] & 3) == 0 ? input : signedDatagram(input));
            tuq::msg::MessageContext context{"0a0b0c0d", buffer};
            auto message = tuq::msg::tuqd::IncomingGroupSyncMessage::createInstance(context, &st_senderKey);
            requirePosition(buffer, message != nullptr);
            break;
        }
        default: {
            tuq::utils::DataBuffer buffer(input);
            auto message = tuq::msg::tuqk::IncomingGroupMessage::createInstance(buffer, (data[0] & 3) == 3);
            requirePosition(buffer, message != nullptr);
            break;
        }
    }
    return 0;
}
