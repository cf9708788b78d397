// Signatures, key agreement, digests and the password point of the groups service, on the 521-bit
// prime curve. Every routine opens its own toolkit contexts; none raises.
#ifndef TUQ_CRYPTO_GROUPCRYPTO_H
#define TUQ_CRYPTO_GROUPCRYPTO_H

#include "wmgroups/crypto/PublicPrivateKeyPair.h"
#include "wmgroups/database/MemberKey.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::utils {
class DataBuffer;
}

namespace tuq::crypto {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t PRIVATE_KEY_SIZE = 66;
constexpr std::size_t PUBLIC_KEY_SIZE = 67;
constexpr std::size_t SIGNATURE_SIZE = 132;
constexpr std::size_t MESSAGE_KEY_SIZE = 32;

std::unique_ptr<PublicPrivateKeyPair> generateKeyPair();
// s then r, 66 bytes each; empty on failure.
bool sign(Bytes const& privateKey, Bytes const& data, Bytes& signature);
bool verify(Bytes const& publicKey, Bytes const& data, Bytes const& signature);
// The uncompressed point (0x04, x, y) of a public key, decompressed once per key and process; false
// when the key names no point of the curve.
bool publicPoint(Bytes const& publicKey, Bytes& point);
// 0x02, the ephemeral public key, then per recipient 0x03 and 4 zero bytes with the wrapped message key.
bool writeMessageKeyHeader(utils::DataBuffer& buffer, std::vector<database::MemberKey> const& recipients);
// The 66-byte x-coordinate of the shared point, written at the offset (the vector grows as needed).
bool computeSharedSecret(Bytes const& privateKey, Bytes const& publicKey, std::size_t offset, Bytes& output);
bool computeSharedKey(Bytes const& privateKey, Bytes const& publicKey, Bytes& output);
bool computeHmac(Bytes const& key, Bytes const& message, Bytes& output);
bool randomBytes(std::size_t count, Bytes& output);
bool passwordPoint(Bytes const& password, Bytes& point);
std::unique_ptr<PublicPrivateKeyPair> generateSpekeKeyPair(Bytes const& password);
// SHA-512 of salt, "-", second, "-", first, "-", salt into the 64 bytes at digest.
bool adminPasswordDigest(std::string const& first, std::string const& second, std::uint8_t const* salt,
                         std::uint8_t* digest);

}  // namespace tuq::crypto

#endif
