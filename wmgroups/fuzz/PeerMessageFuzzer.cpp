// libFuzzer target: any bytes as a received group sync, key or invitation message. The first byte picks
// the reader: 0 the group sync datagram as received, 1 the rest as the payload of a group sync message
// that the sender's key signed (so the inner messages are reached), 2 a key message from the key
// socket, 3 a decoded invitation, 4 a compressed-MIME body, 5 an e-mail body, 6 a QR text. A refused
// message must leave the buffer where it was; a QR text that decodes must encode back to itself.
#include "runtime/log/SlogHelper.h"
#include "wmgroups/cmime/base45.h"
#include "wmgroups/cmime/exceptions.h"
#include "wmgroups/cmime/message.h"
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
    std::string const text(input.begin(), input.end());
    switch (data[0] % 7) {
    case 0:
    case 1: {
        tuq::utils::DataBuffer buffer(data[0] % 7 == 0 ? input : signedDatagram(input));
        tuq::msg::MessageContext context{"0a0b0c0d", buffer};
        auto message = tuq::msg::tuqd::IncomingGroupSyncMessage::createInstance(context, &st_senderKey, 1400000000000);
        requirePosition(buffer, message != nullptr);
        break;
    }
    case 2:
    case 3: {
        tuq::utils::DataBuffer buffer(input);
        auto message = tuq::msg::tuqk::IncomingGroupMessage::createInstance(buffer, data[0] % 7 == 3);
        requirePosition(buffer, message != nullptr);
        break;
    }
    case 4:
    case 5: {
        std::string plain;
        std::vector<std::uint8_t> invitation;
        try {
            if (data[0] % 7 == 4)
                tuq::cmime::parseMessageFromPager(text, plain, invitation);
            else
                tuq::cmime::parseMessageFromEmail(text, plain, invitation);
        } catch (tuq::cmime::invalid_message const&) {
        }
        break;
    }
    default: {
        std::vector<std::uint8_t> decoded;
        if (tuq::cmime::decodeBase45(decoded, text)) {
            std::string again;
            tuq::cmime::encodeBase45(again, decoded);
            // Leading zero digits ("A") do not survive; the rest must.
            std::size_t first = text.find_first_not_of('A');
            if (first == std::string::npos || first > text.size() - 2) first = text.size() - 2;
            if (again.substr(0, again.size() - 2) != text.substr(first, text.size() - 2 - first)) {
                std::fprintf(stderr, "QR text does not encode back\n");
                std::abort();
            }
        }
        break;
    }
    }
    return 0;
}
