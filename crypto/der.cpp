// RSA_* and d2i_RSA* are what this reader is written against; OpenSSL 3 marks them deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "crypto/der.h"

#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace pav::crypto {

namespace {

std::shared_ptr<RSA> parseRsa(std::string const& der) {
    auto const* begin = reinterpret_cast<unsigned char const*>(der.data());
    auto const* p = begin;
    std::shared_ptr<RSA> rsa(d2i_RSAPublicKey(nullptr, &p, static_cast<long>(der.size())), RSA_free);
    if (!rsa) {
        p = begin;
        rsa.reset(d2i_RSA_PUBKEY(nullptr, &p, static_cast<long>(der.size())), RSA_free);
    }
    return rsa;
}

std::shared_ptr<X509> parseCertificate(char const* der, std::size_t length) {
    auto const* p = reinterpret_cast<unsigned char const*>(der);
    return std::shared_ptr<X509>(d2i_X509(nullptr, &p, static_cast<long>(length)), X509_free);
}

std::string unsignedBytes(BIGNUM const* number) {
    if (!number) return {};
    std::string out(static_cast<std::size_t>((BN_num_bits(number) + 7) / 8), '\0');
    if (!out.empty()) BN_bn2bin(number, reinterpret_cast<unsigned char*>(&out[0]));
    return out;
}

}  // namespace

bool rsaPublicKeyFromDer(std::string const& der, std::string& modulus, std::string& exponent) {
    std::shared_ptr<RSA> rsa = parseRsa(der);
    if (!rsa) return false;
    BIGNUM const* n = nullptr;
    BIGNUM const* e = nullptr;
    RSA_get0_key(rsa.get(), &n, &e, nullptr);
    std::string m = unsignedBytes(n);
    std::string x = unsignedBytes(e);
    if (m.empty() || x.empty()) return false;
    modulus.swap(m);
    exponent.swap(x);
    return true;
}

bool publicKeyFromCertificate(char const* der, std::size_t length, std::string& publicKey) {
    std::shared_ptr<X509> certificate = parseCertificate(der, length);
    if (!certificate) return false;
    X509_PUBKEY* key = X509_get_X509_PUBKEY(certificate.get());
    unsigned char const* bits = nullptr;
    int bitsLength = 0;
    if (!key || !X509_PUBKEY_get0_param(nullptr, &bits, &bitsLength, nullptr, key) || !bits) return false;
    publicKey.assign(reinterpret_cast<char const*>(bits), static_cast<std::size_t>(bitsLength));
    return true;
}

bool rsaPublicKeyFromCertificate(char const* der, std::size_t length, std::string& modulus, std::string& exponent) {
    std::string publicKey;
    return publicKeyFromCertificate(der, length, publicKey) && rsaPublicKeyFromDer(publicKey, modulus, exponent);
}

bool certificateSerialNumber(char const* der, std::size_t length, std::string& serialNumber) {
    std::shared_ptr<X509> certificate = parseCertificate(der, length);
    if (!certificate) return false;
    ASN1_INTEGER const* serial = X509_get0_serialNumber(certificate.get());
    if (!serial) return false;
    serialNumber.assign(reinterpret_cast<char const*>(ASN1_STRING_get0_data(serial)),
                        static_cast<std::size_t>(ASN1_STRING_length(serial)));
    return true;
}

}  // namespace pav::crypto
