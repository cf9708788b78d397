// Readers of DER-encoded RSA keys and X.509 certificates. All return false on any failure, without
// logging; numbers come out as unsigned big-endian bytes.
#ifndef PAV_CRYPTO_DER_H
#define PAV_CRYPTO_DER_H

#include <cstddef>
#include <string>

namespace pav::crypto {

// A PKCS#1 RSAPublicKey or a SubjectPublicKeyInfo holding one.
bool rsaPublicKeyFromDer(std::string const& der, std::string& modulus, std::string& exponent);

// The contents of the certificate's subject public key bit string (for RSA: the PKCS#1 RSAPublicKey).
bool publicKeyFromCertificate(char const* der, std::size_t length, std::string& publicKey);

bool rsaPublicKeyFromCertificate(char const* der, std::size_t length, std::string& modulus, std::string& exponent);

// The serialNumber's value bytes, without a sign byte.
bool certificateSerialNumber(char const* der, std::size_t length, std::string& serialNumber);

}  // namespace pav::crypto

#endif
