// RSA operations of the wrapper: signatures made and ciphertexts opened by OpenSSL.
#include "crypto/keystead/rsa.h"
#include "crypto/tests/CertificateSupport.h"
#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace pav::crypto::keystead;
using namespace pav::crypto::test;

class WrapperRsa : public ::testing::Test {
protected:
    static void SetUpTestSuite() { st_pki = new TestPki; }
    static void TearDownTestSuite() {
        delete st_pki;
        st_pki = nullptr;
    }
    static bool verify(const std::string& signature, const std::string& message, const std::string& certificate) {
        return verifySha256Signature(signature, message.data(), message.size(), certificate.data(), certificate.size());
    }
    static TestPki* st_pki;
};

TestPki* WrapperRsa::st_pki = nullptr;

TEST_F(WrapperRsa, VerifiesSignatureOfTheCertificateKey) {
    std::string const message = "signed bytes\0with a zero";
    std::string signature = signSha256(st_pki->serverKey.get(), message);
    zel::slog::SlogCapture capture;
    EXPECT_TRUE(verify(signature, message, st_pki->serverDer));
    EXPECT_TRUE(capture.texts().empty());
}

TEST_F(WrapperRsa, SignatureOverAnotherMessageIsLoggedAndRefused) {
    std::string signature = signSha256(st_pki->serverKey.get(), "one message");
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(verify(signature, "another message", st_pki->serverDer));
    EXPECT_TRUE(
        capture.contains("pav::crypto::keystead: pav::crypto::keystead_error: SHA256 message digest invalid; error=0"));
}

TEST_F(WrapperRsa, SignatureOfAnotherKeyIsRefused) {
    // The CA's key signed it, but the server certificate is given.
    std::string signature = signSha256(st_pki->caKey.get(), "message");
    EXPECT_FALSE(verify(signature, "message", st_pki->serverDer));
    EXPECT_TRUE(verify(signature, "message", certificateDer(st_pki->ca.get())));
}

TEST_F(WrapperRsa, MalformedCertificateIsRefusedQuietly) {
    std::string signature = signSha256(st_pki->serverKey.get(), "message");
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(verify(signature, "message", st_pki->serverDer.substr(0, 100)));
    EXPECT_FALSE(verify(signature, "message", ""));
    EXPECT_TRUE(capture.texts().empty());
}

TEST_F(WrapperRsa, EncryptOpensWithOpenssl) {
    Key key = rsaKey(1024);
    for (const std::string& der : {spkiDer(key.get()), pkcs1Der(key.get())}) {
        std::string const plaintext("DEVY\0\2 some bytes", 17);
        std::string a, b;
        ASSERT_TRUE(rsaEncrypt(der, plaintext, a));
        ASSERT_TRUE(rsaEncrypt(der, plaintext, b));
        EXPECT_EQ(128u, a.size());
        EXPECT_NE(a, b);  // random padding
        EXPECT_EQ(plaintext, rsaDecrypt(key.get(), a));
        EXPECT_EQ(plaintext, rsaDecrypt(key.get(), b));
    }
}

TEST_F(WrapperRsa, EncryptRefusals) {
    Key key = rsaKey(1024);
    std::string out;
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(rsaEncrypt("not a key", "x", out));
    EXPECT_TRUE(capture.texts().empty());
    // PKCS#1 v1.5 leaves room for at most 117 bytes under a 1024-bit key.
    EXPECT_TRUE(rsaEncrypt(spkiDer(key.get()), std::string(117, 'a'), out));
    EXPECT_FALSE(rsaEncrypt(spkiDer(key.get()), std::string(118, 'a'), out));
    EXPECT_TRUE(capture.contains("pav::crypto::keystead: pav::crypto::keystead_error: Could not RSA PKCS1 encrypt"));
}

}  // namespace
