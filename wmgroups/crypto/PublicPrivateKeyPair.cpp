#include "wmgroups/crypto/PublicPrivateKeyPair.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/exceptions.h"

#include <algorithm>

namespace tuq::crypto {

PublicPrivateKeyPair::PublicPrivateKeyPair(Bytes publicKey_, Bytes privateKey_)
    : publicKey(std::move(publicKey_)), privateKey(std::move(privateKey_)) {}

PublicPrivateKeyPair::~PublicPrivateKeyPair() { std::fill(privateKey.begin(), privateKey.end(), 0); }

void PublicPrivateKeyPair::serialize(utils::DataBuffer& buffer) const {
    buffer.writeBytes(publicKey);
    buffer.writeBytes(privateKey);
}

std::unique_ptr<PublicPrivateKeyPair> PublicPrivateKeyPair::createInstance(utils::DataBuffer& buffer) {
    std::uint32_t const start = buffer.getPosition();
    auto pair = std::make_unique<PublicPrivateKeyPair>();
    try {
        buffer.readBytes(pair->publicKey);
        buffer.readBytes(pair->privateKey);
        return pair;
    } catch (utils::io_error const& e) {
        ORV_LOG(5) << "TUQ::crypto::PublicPrivateKeyPair::createInstance: caught exception: " << e.what();
        buffer.setPosition(start);
        return nullptr;
    }
}

}  // namespace tuq::crypto
