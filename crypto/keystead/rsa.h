// RSA operations of the crypto wrapper. False on failure; toolkit failures are logged, malformed
// DER is not.
#ifndef PAV_CRYPTO_KEYSTEAD_RSA_H
#define PAV_CRYPTO_KEYSTEAD_RSA_H

#include <cstddef>
#include <string>

namespace pav::crypto::keystead {

// RSA PKCS#1 v1.5 signature over the SHA-256 digest of the message, with the certificate's key.
bool verifySha256Signature(std::string const& signature, char const* message, std::size_t length,
                           char const* certificate, std::size_t certificateLength);

// RSA PKCS#1 v1.5 encryption under a DER public key; the output is modulus-sized.
bool rsaEncrypt(std::string const& publicKey, std::string const& plaintext, std::string& output);

}  // namespace pav::crypto::keystead

#endif
