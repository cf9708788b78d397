// Elliptic-curve key agreement on secp160r1 for contact key exchange and invitations. False on
// failure; toolkit failures are logged.
#ifndef PAV_CRYPTO_KEYSTEAD_ECDH_H
#define PAV_CRYPTO_KEYSTEAD_ECDH_H

#include "crypto/keystead/Context.h"

#include <string>

namespace pav::crypto::keystead {

// Appends the 20-byte x-coordinate of the private key (21 bytes, big-endian) times the public point
// (21 bytes compressed). Keys of which neither is 21 bytes long are refused without a log record.
bool ecdhSharedSecret(std::string const& privateKey, std::string const& publicKey, std::string& output);

// A random private key and its public value: the key times a point found from the SHA-1 of the
// secret, so that two sides that know the secret can agree on a key with ecdhSharedSecret.
bool deriveKeyPair(ContextHolder const& holder, std::string const& secret, std::string& privateKey,
                   std::string& publicValue);

// The public value deriveKeyPair gave with this private key and secret.
bool publicValueOf(std::string const& secret, std::string const& privateKey, std::string& publicValue);

}  // namespace pav::crypto::keystead

#endif
