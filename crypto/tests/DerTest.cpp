// DER readers of RSA keys and certificates, against keys and certificates made with OpenSSL.
#include "crypto/der.h"
#include "crypto/tests/CertificateSupport.h"
#include "platform/slog/SlogCapture.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>

#include <gtest/gtest.h>

namespace {

using namespace pav::crypto;
using namespace pav::crypto::test;

std::string bnParam(EVP_PKEY* key, const char* name) {
    BIGNUM* bn = nullptr;
    EXPECT_EQ(1, EVP_PKEY_get_bn_param(key, name, &bn));
    std::string out(size_t(BN_num_bytes(bn)), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(&out[0]));
    BN_free(bn);
    return out;
}

TEST(Der, BothKeyFormsGiveTheSameNumbers) {
    Key key = rsaKey(1024);
    std::string n1, e1, n2, e2;
    ASSERT_TRUE(rsaPublicKeyFromDer(pkcs1Der(key.get()), n1, e1));
    ASSERT_TRUE(rsaPublicKeyFromDer(spkiDer(key.get()), n2, e2));
    EXPECT_EQ(128u, n1.size());
    EXPECT_EQ(std::string("\x01\x00\x01", 3), e1);
    EXPECT_EQ(n1, n2);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(bnParam(key.get(), OSSL_PKEY_PARAM_RSA_N), n1);
}

TEST(Der, MalformedKeysAreRefusedQuietly) {
    zel::slog::SlogCapture capture;
    Key key = rsaKey(1024);
    std::string der = spkiDer(key.get());
    std::string n("untouched"), e("untouched");
    for (const std::string& bad : {std::string(), der.substr(0, der.size() - 1), std::string("\x30\x03\x02\x01\x05", 5),
                                   std::string(64, '\xff')}) {
        EXPECT_FALSE(rsaPublicKeyFromDer(bad, n, e));
        EXPECT_EQ("untouched", n);
    }
    EXPECT_TRUE(capture.texts().empty());
}

// One CA and server certificate for the suite: 2048-bit keys take a while.
const TestPki& pki() {
    static TestPki const instance;
    return instance;
}

TEST(Der, CertificateKeyAndSerial) {
    const std::string& der = pki().serverDer;
    std::string publicKey;
    ASSERT_TRUE(publicKeyFromCertificate(der.data(), der.size(), publicKey));
    EXPECT_EQ(pkcs1Der(pki().serverKey.get()), publicKey);

    std::string n, e;
    ASSERT_TRUE(rsaPublicKeyFromCertificate(der.data(), der.size(), n, e));
    EXPECT_EQ(bnParam(pki().serverKey.get(), OSSL_PKEY_PARAM_RSA_N), n);
    EXPECT_EQ(256u, n.size());

    std::string serial;
    ASSERT_TRUE(certificateSerialNumber(der.data(), der.size(), serial));
    EXPECT_EQ(std::string("\x01\x23\x45\x67\x89\xAB\xCD", 7), serial);
}

TEST(Der, HighSerialHasNoSignByte) {
    Key key = rsaKey(1024);
    Certificate cert = makeCertificate(key.get(), "x", 0, nullptr, nullptr);
    BIGNUM* bn = nullptr;
    BN_hex2bn(&bn, "F00DCAFE");
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    X509_sign(cert.get(), key.get(), EVP_sha256());
    std::string der = certificateDer(cert.get()), serial;
    ASSERT_TRUE(certificateSerialNumber(der.data(), der.size(), serial));
    EXPECT_EQ(std::string("\xF0\x0D\xCA\xFE", 4), serial);
}

TEST(Der, TruncatedCertificateIsRefused) {
    std::string der = pki().serverDer.substr(0, pki().serverDer.size() - 10);
    std::string out, n, e;
    EXPECT_FALSE(publicKeyFromCertificate(der.data(), der.size(), out));
    EXPECT_FALSE(rsaPublicKeyFromCertificate(der.data(), der.size(), n, e));
    EXPECT_FALSE(certificateSerialNumber(der.data(), der.size(), out));
    EXPECT_FALSE(certificateSerialNumber(nullptr, 0, out));
}

}  // namespace
