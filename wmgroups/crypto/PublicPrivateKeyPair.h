// One key pair of the 521-bit prime curve: compressed public point and private scalar.
#ifndef TUQ_CRYPTO_PUBLICPRIVATEKEYPAIR_H
#define TUQ_CRYPTO_PUBLICPRIVATEKEYPAIR_H

#include "wmgroups/utils/Serializable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tuq::utils {
class DataBuffer;
}

namespace tuq::crypto {

class PublicPrivateKeyPair : public utils::Serializable {
public:
    using Bytes = std::vector<std::uint8_t>;

    PublicPrivateKeyPair() = default;
    PublicPrivateKeyPair(Bytes publicKey, Bytes privateKey);
    ~PublicPrivateKeyPair() override;

    // Public key then private key, each with a base-128 length.
    void serialize(utils::DataBuffer& buffer) const override;
    // Empty on a short or malformed blob; the buffer position is then unchanged.
    static std::unique_ptr<PublicPrivateKeyPair> createInstance(utils::DataBuffer& buffer);

    Bytes publicKey;
    Bytes privateKey;
};

}  // namespace tuq::crypto

#endif
