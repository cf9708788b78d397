// Test keys and certificates made with OpenSSL at test time: a CA, a server certificate it issues,
// DER forms of RSA public keys, signatures and decryption on the server's side.
#ifndef PAV_CRYPTO_TESTS_CERTIFICATESUPPORT_H
#define PAV_CRYPTO_TESTS_CERTIFICATESUPPORT_H

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav::crypto::test {

using Key = std::shared_ptr<EVP_PKEY>;
using Certificate = std::shared_ptr<X509>;

inline Key rsaKey(unsigned bits) {
    return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(bits)), EVP_PKEY_free);
}

// SubjectPublicKeyInfo DER of the key.
inline std::string spkiDer(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    int n = i2d_PUBKEY(key, &der);
    std::string out(reinterpret_cast<char*>(der), size_t(n));
    OPENSSL_free(der);
    return out;
}

// PKCS#1 RSAPublicKey DER of the key.
inline std::string pkcs1Der(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    int n = i2d_PublicKey(key, &der);
    std::string out(reinterpret_cast<char*>(der), size_t(n));
    OPENSSL_free(der);
    return out;
}

inline std::string certificateDer(X509* certificate) {
    unsigned char* der = nullptr;
    int n = i2d_X509(certificate, &der);
    std::string out(reinterpret_cast<char*>(der), size_t(n));
    OPENSSL_free(der);
    return out;
}

// A certificate for the subject's key, signed by the issuer (self-signed when issuer is null).
inline Certificate makeCertificate(EVP_PKEY* subjectKey, const char* commonName, long serial, EVP_PKEY* issuerKey,
                                   X509* issuer) {
    Certificate cert(X509_new(), X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    EXPECT_GT(X509_sign(cert.get(), issuerKey ? issuerKey : subjectKey, EVP_sha256()), 0);
    return cert;
}

// A test CA and a server certificate it issued.
struct TestPki {
    Key caKey = rsaKey(2048);
    Certificate ca = makeCertificate(caKey.get(), "Test CA", 1, nullptr, nullptr);
    Key serverKey = rsaKey(2048);
    Certificate server = makeCertificate(serverKey.get(), "keynego.test", 0x0123456789ABCDL, caKey.get(), ca.get());
    std::string serverDer = certificateDer(server.get());
};

// RSA PKCS#1 v1.5 signature with SHA-256.
inline std::string signSha256(EVP_PKEY* key, const std::string& message) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t n = 0;
    EXPECT_EQ(1, EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key));
    EXPECT_EQ(1, EVP_DigestSign(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size()));
    std::string sig(n, '\0');
    EXPECT_EQ(1, EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(&sig[0]), &n,
                                reinterpret_cast<const unsigned char*>(message.data()), message.size()));
    sig.resize(n);
    return sig;
}

// RSA PKCS#1 v1.5 decryption; empty on failure.
inline std::string rsaDecrypt(EVP_PKEY* key, const std::string& ciphertext) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    if (EVP_PKEY_decrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return {};
    size_t n = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(ciphertext.data());
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &n, in, ciphertext.size()) != 1) return {};
    std::string out(n, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(&out[0]), &n, in, ciphertext.size()) != 1)
        return {};
    out.resize(n);
    return out;
}

}  // namespace pav::crypto::test

#endif
