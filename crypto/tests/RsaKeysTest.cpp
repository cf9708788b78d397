// RSA params and keys: setting from OpenSSL's components, generation, prime recovery, output.
#include "crypto/tests/RsaTestSupport.h"
#include "platform/sectk/RsaUtil.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

// Raw RSA through OpenSSL: in^e mod n with no padding.
Bytes opensslRawPublic(EVP_PKEY* key, const Bytes& in) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_encrypt_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING);
    size_t len = 0;
    EVP_PKEY_encrypt(ctx, nullptr, &len, in.data(), in.size());
    Bytes out(len);
    EXPECT_EQ(1, EVP_PKEY_encrypt(ctx, out.data(), &len, in.data(), in.size()));
    EVP_PKEY_CTX_free(ctx);
    return out;
}

Bytes belowModulus(uint32_t k) {
    Bytes x = randomBytes(k);
    x[0] &= 0x3F;
    return x;
}

TEST(RsaKeysTest, ParamsChecks) {
    _kc_GlobalCtx g = testGlobalCtx();
    _kc_Params p = nullptr;
    EXPECT_EQ(RC_INPUT_INVALID, husw_RSAParamsCreate(511, nullptr, nullptr, &p, g));
    EXPECT_EQ(RC_PARAMS_OUT_MISSING, husw_RSAParamsCreate(512, nullptr, nullptr, nullptr, g));
    ASSERT_EQ(RC_SUCCESS, husw_RSAParamsCreate(512, nullptr, nullptr, &p, g));
    uint32_t bits = 0;
    EXPECT_EQ(RC_VALUE_OUT_MISSING, husw_RSAParamsGet(p, nullptr, g));
    EXPECT_EQ(RC_SUCCESS, husw_RSAParamsGet(p, &bits, g));
    EXPECT_EQ(512u, bits);
    EXPECT_EQ(RC_SUCCESS, husw_RSAParamsDestroy(&p, g));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(RC_PARAMS_MISSING, husw_RSAParamsDestroy(&p, g));
}

TEST(RsaKeysTest, CrtAndExponentKeysMatchOpenSsl) {
    PKey ossl = opensslKey(1024);
    RsaComponents c = components(ossl.get());
    RsaSetup crt(1024);
    ASSERT_EQ(RC_SUCCESS, crt.set(c));
    RsaSetup nd(1024);
    ASSERT_EQ(RC_SUCCESS, nd.set({c.n, c.e, c.d, {}, {}, {}, {}, {}}));

    // n and d alone give back the same primes and CRT components, the larger prime as p
    RsaComponents got = nd.get();
    Bytes p = c.p, q = c.q, dP = c.dP, dQ = c.dQ;
    if (toHex(trimmed(p)).size() < toHex(trimmed(q)).size() || (p.size() == q.size() && toHex(p) < toHex(q))) {
        std::swap(p, q);
        std::swap(dP, dQ);
    }
    EXPECT_EQ(toHex(p), toHex(trimmed(got.p)));
    EXPECT_EQ(toHex(q), toHex(trimmed(got.q)));
    EXPECT_EQ(toHex(dP), toHex(trimmed(got.dP)));
    EXPECT_EQ(toHex(dQ), toHex(trimmed(got.dQ)));

    for (int i = 0; i < 4; ++i) {
        Bytes x = belowModulus(128), y(128), back(128), back2(128);
        ASSERT_EQ(RC_SUCCESS, husw_RSAPublicDecrypt(crt.params, crt.pub, x.data(), y.data(), crt.g));
        EXPECT_EQ(toHex(opensslRawPublic(ossl.get(), x)), toHex(y));
        ASSERT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(crt.params, crt.priv, y.data(), back.data(), crt.g));
        ASSERT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(nd.params, nd.priv, y.data(), back2.data(), nd.g));
        EXPECT_EQ(x, back);
        EXPECT_EQ(x, back2);
    }
}

TEST(RsaKeysTest, CrtFromPrimesAndExponentsAlone) {
    PKey ossl = opensslKey(1024);
    RsaComponents c = components(ossl.get());
    RsaSetup s(1024);
    // p, q, dP, dQ without d and n: n is p q and qInv is computed
    ASSERT_EQ(RC_SUCCESS, s.set({{}, c.e, {}, c.p, c.q, c.dP, c.dQ, {}}, true, false));
    RsaComponents got = s.get();
    EXPECT_EQ(toHex(c.n), toHex(trimmed(got.n)));
    EXPECT_EQ(toHex(c.qInv), toHex(trimmed(got.qInv)));
    Bytes x = belowModulus(128), y = opensslRawPublic(ossl.get(), x), back(128);
    ASSERT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(s.params, s.priv, y.data(), back.data(), s.g));
    EXPECT_EQ(x, back);
}

TEST(RsaKeysTest, KeySetRefusals) {
    PKey ossl = opensslKey(1024);
    RsaComponents c = components(ossl.get());
    RsaSetup s(1024);
    EXPECT_EQ(RC_INPUT_INVALID, s.set({c.n, c.e, {}, {}, {}, {}, {}, {}}, true, false));  // no d, no primes
    EXPECT_EQ(RC_INPUT_INVALID, s.set({{}, c.e, {}, {}, {}, {}, {}, {}}, false, true));   // public without n
    EXPECT_EQ(RC_SUCCESS, s.set({c.n, c.e, {}, {}, {}, {}, {}, {}}, false, true));
    husw_RSAKeyDestroy(s.params, nullptr, &s.pub, s.g);
    Bytes n1023 = c.n;
    n1023[0] = 0x7F;
    EXPECT_EQ(RC_SUCCESS, s.set({n1023, c.e, {}, {}, {}, {}, {}, {}}, false, true));
    husw_RSAKeyDestroy(s.params, nullptr, &s.pub, s.g);
    Bytes n1016(c.n.begin() + 1, c.n.end());
    EXPECT_EQ(RC_MODULUS_SIZE_MISMATCH, s.set({n1016, c.e, {}, {}, {}, {}, {}, {}}, false, true));
    EXPECT_EQ(RC_EXPONENT_TOO_LONG, s.set({c.n, Bytes(129, 1), {}, {}, {}, {}, {}, {}}, false, true));
    EXPECT_EQ(RC_VALUE_OUT_MISSING, s.set(c, false, false));
    // d + 2 does not invert e: the primes cannot be recovered
    Bytes badD = c.d;
    badD.back() = uint8_t(badD.back() + 2);
    EXPECT_EQ(RC_NO_SQUARE_ROOT, s.set({c.n, c.e, badD, {}, {}, {}, {}, {}}, true, false));
    EXPECT_EQ(nullptr, s.priv);
}

// A key of three primes made by the openssl command.
PKey threePrimeKey(const TempDir& dir) {
    if (!dir.openssl("genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -pkeyopt rsa_keygen_primes:3 -out " +
                     dir.file("key3.pem")))
        return PKey(nullptr, EVP_PKEY_free);
    FILE* f = std::fopen(dir.file("key3.pem").c_str(), "r");
    EVP_PKEY* key = f ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : nullptr;
    if (f) std::fclose(f);
    return PKey(key, EVP_PKEY_free);
}

TEST(RsaKeysTest, ThreePrimeKeyFromNAndDWorksWithoutCrt) {
    TempDir dir;
    PKey ossl = threePrimeKey(dir);
    ASSERT_TRUE(ossl);
    RsaComponents c = components(ossl.get());
    ASSERT_FALSE(component(ossl.get(), OSSL_PKEY_PARAM_RSA_FACTOR3).empty());
    RsaSetup s(1024, false);
    ASSERT_EQ(RC_SUCCESS, s.set({c.n, c.e, c.d, {}, {}, {}, {}, {}}));
    EXPECT_TRUE(s.get().p.empty());  // no two primes to report

    // OAEP from OpenSSL opens
    Bytes msg = randomBytes(40);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(ossl.get(), nullptr);
    EVP_PKEY_encrypt_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING);
    size_t ctLen = 128;
    Bytes ct(ctLen);
    ASSERT_EQ(1, EVP_PKEY_encrypt(ctx, ct.data(), &ctLen, msg.data(), msg.size()));
    EVP_PKEY_CTX_free(ctx);
    Bytes back(128);
    uint32_t len = 128;
    ASSERT_EQ(RC_SUCCESS,
              husw_RSAPKCS1v21SHA1Decrypt(s.params, s.priv, 0, nullptr, 128, ct.data(), &len, back.data(), s.g));
    back.resize(len);
    EXPECT_EQ(toHex(msg), toHex(back));

    // our signature verifies under the openssl command
    Bytes data = randomBytes(100), digest = sha256(data), sig(128);
    len = 128;
    ASSERT_EQ(RC_SUCCESS,
              husw_RSAPKCS1v15NoHashSign(s.params, s.priv, HU_HASH_SHA256, 32, digest.data(), &len, sig.data(), s.g));
    dir.write("data.bin", data);
    dir.write("sig.bin", sig);
    ASSERT_TRUE(dir.openssl("pkey -in " + dir.file("key3.pem") + " -pubout -out " + dir.file("pub.pem")));
    EXPECT_TRUE(dir.openssl("dgst -sha256 -verify " + dir.file("pub.pem") + " -signature " + dir.file("sig.bin") + " " +
                            dir.file("data.bin") + " >/dev/null"));

    // the raw private operation inverts OpenSSL's raw public one
    Bytes x = belowModulus(128), y = opensslRawPublic(ossl.get(), x), x2(128);
    ASSERT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(s.params, s.priv, y.data(), x2.data(), s.g));
    EXPECT_EQ(toHex(x), toHex(x2));

    // and after export and import the key still opens the same
    uint32_t size = 0;
    ASSERT_EQ(RC_SUCCESS, husw_RSAKeyPairExportData(s.params, s.priv, s.pub, &size, nullptr, s.g));
    Bytes data2(size);
    ASSERT_EQ(RC_SUCCESS, husw_RSAKeyPairExportData(s.params, s.priv, s.pub, &size, data2.data(), s.g));
    _kc_Params params2 = nullptr;
    _kc_PrivateKey priv2 = nullptr;
    _kc_PublicKey pub2 = nullptr;
    ASSERT_EQ(RC_SUCCESS,
              husw_RSAKeyPairImportData(size, data2.data(), nullptr, nullptr, &params2, &priv2, &pub2, s.g));
    Bytes x3(128);
    EXPECT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(params2, priv2, y.data(), x3.data(), s.g));
    EXPECT_EQ(toHex(x), toHex(x3));
    husw_RSAKeyDestroy(params2, &priv2, &pub2, s.g);
    husw_RSAParamsDestroy(&params2, s.g);
}

TEST(RsaKeysTest, PrimesThatDoNotSplitTheModulusAreRefused) {
    TempDir dir;
    PKey ossl = threePrimeKey(dir);
    ASSERT_TRUE(ossl);
    RsaComponents c = components(ossl.get());
    Bytes r = component(ossl.get(), OSSL_PKEY_PARAM_RSA_FACTOR3);
    ASSERT_FALSE(r.empty());
    BIGNUM* q = BN_bin2bn(c.q.data(), int(c.q.size()), nullptr);
    BIGNUM* rb = BN_bin2bn(r.data(), int(r.size()), nullptr);
    BN_CTX* bnCtx = BN_CTX_new();
    BN_mul(q, q, rb, bnCtx);
    Bytes qr(BN_num_bytes(q));
    BN_bn2bin(q, qr.data());
    BN_free(q);
    BN_free(rb);
    BN_CTX_free(bnCtx);

    RsaSetup s(1024, false);
    // two of the three primes with the real n: their product is not n
    EXPECT_EQ(RC_INPUT_INVALID, s.set({c.n, c.e, c.d, c.p, c.q, {}, {}, {}}));
    // a prime and the product of the other two: p q = n, but q is no prime
    EXPECT_EQ(RC_INPUT_INVALID, s.set({c.n, c.e, c.d, c.p, qr, {}, {}, {}}));
    EXPECT_EQ(RC_INPUT_INVALID, s.set({{}, c.e, c.d, c.p, qr, {}, {}, {}}, true, false));
    EXPECT_EQ(nullptr, s.priv);
    EXPECT_EQ(nullptr, s.pub);
}

TEST(RsaKeysTest, ModulusOfFewerBitsThanItsBytes) {
    // The wrapper makes params of eight times the modulus bytes; a 2047-bit modulus must still work.
    PKey ossl = opensslKey(2047);
    RsaComponents c = components(ossl.get());
    ASSERT_EQ(256u, c.n.size());
    RsaSetup s(2048);
    ASSERT_EQ(RC_SUCCESS, s.set(c));
    Bytes x = belowModulus(256), y(256), back(256);
    ASSERT_EQ(RC_SUCCESS, husw_RSAPublicDecrypt(s.params, s.pub, x.data(), y.data(), s.g));
    EXPECT_EQ(toHex(opensslRawPublic(ossl.get(), x)), toHex(y));
    ASSERT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(s.params, s.priv, y.data(), back.data(), s.g));
    EXPECT_EQ(x, back);
}

TEST(RsaKeysTest, RawOperationsRefuseInputsNotBelowN) {
    PKey ossl = opensslKey(1024);
    RsaComponents c = components(ossl.get());
    RsaSetup s(1024);
    ASSERT_EQ(RC_SUCCESS, s.set(c));
    Bytes out(128), all(128, 0xFF);
    EXPECT_EQ(RC_INPUT_INVALID, husw_RSAPublicDecrypt(s.params, s.pub, c.n.data(), out.data(), s.g));
    EXPECT_EQ(RC_INPUT_INVALID, husw_RSAPrivateEncrypt(s.params, s.priv, all.data(), out.data(), s.g));
    EXPECT_EQ(RC_PUBLIC_KEY_MISSING, husw_RSAPublicDecrypt(s.params, nullptr, all.data(), out.data(), s.g));
    EXPECT_EQ(RC_PRIVATE_KEY_MISSING, husw_RSAPrivateEncrypt(s.params, nullptr, all.data(), out.data(), s.g));
}

TEST(RsaKeysTest, GeneratedKeyIsAcceptedByOpenSsl) {
    RsaSetup s(1024);
    ASSERT_EQ(RC_SUCCESS, husw_RSAKeyGen(s.params, 0, nullptr, &s.priv, &s.pub, s.g));
    RsaComponents c = s.get();
    EXPECT_EQ("010001", toHex(c.e));
    ASSERT_EQ(128u, c.n.size());
    EXPECT_GE(c.n[0], 0x80);  // exactly 1024 bits
    EXPECT_EQ(64u, c.p.size());
    EXPECT_EQ(64u, c.q.size());
    EXPECT_GT(toHex(c.p), toHex(c.q));
    PKey key = opensslKeyFrom(c);
    ASSERT_TRUE(key);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key.get(), nullptr);
    EXPECT_EQ(1, EVP_PKEY_check(ctx));  // primes, d e = 1 mod lcm, CRT values
    EVP_PKEY_CTX_free(ctx);
    Bytes x = belowModulus(128), y(128), back(128);
    ASSERT_EQ(RC_SUCCESS, husw_RSAPublicDecrypt(s.params, s.pub, x.data(), y.data(), s.g));
    ASSERT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(s.params, s.priv, y.data(), back.data(), s.g));
    EXPECT_EQ(x, back);
}

TEST(RsaKeysTest, GenerationSizesAndRefusals) {
    RsaSetup odd(1025);
    ASSERT_EQ(RC_SUCCESS, husw_RSAKeyGen(odd.params, 3, fromHex("010001").data(), &odd.priv, &odd.pub, odd.g));
    RsaComponents c = odd.get();
    EXPECT_EQ(513u, 8 * c.p.size() - __builtin_clz(unsigned(c.p[0])) + 24);
    EXPECT_EQ(512u, 8 * c.q.size() - __builtin_clz(unsigned(c.q[0])) + 24);
    EXPECT_EQ(1u, c.n[0]);  // 1025 bits in 129 bytes

    RsaSetup noRng(1024, false);
    EXPECT_EQ(RC_NO_RNG, husw_RSAKeyGen(noRng.params, 0, nullptr, &noRng.priv, &noRng.pub, noRng.g));
    EXPECT_EQ(nullptr, noRng.priv);
    EXPECT_EQ(RC_VALUE_OUT_MISSING, husw_RSAKeyGen(noRng.params, 0, nullptr, nullptr, &noRng.pub, noRng.g));
}

TEST(RsaKeysTest, KeyGetReportsLengthsAndRefusesSmallBuffers) {
    PKey ossl = opensslKey(1024);
    RsaSetup s(1024);
    ASSERT_EQ(RC_SUCCESS, s.set(components(ossl.get())));
    uint32_t nLen = 10;
    Bytes n(10);
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL,
              husw_RSAKeyGetV2(s.params, s.priv, nullptr, nullptr, nullptr, &nLen, n.data(), nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, s.g));
    EXPECT_EQ(RC_NOTHING_REQUESTED,
              husw_RSAKeyGetV2(s.params, nullptr, nullptr, nullptr, nullptr, &nLen, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, s.g));
}

TEST(RsaKeysTest, DestroyChecksEverythingFirst) {
    PKey ossl = opensslKey(1024);
    RsaSetup s(1024);
    ASSERT_EQ(RC_SUCCESS, s.set(components(ossl.get())));
    _kc_PublicKey none = nullptr;
    EXPECT_EQ(RC_PUBLIC_KEY_MISSING, husw_RSAKeyDestroy(s.params, &s.priv, &none, s.g));
    EXPECT_NE(nullptr, s.priv);
    EXPECT_EQ(RC_PARAMS_MISSING, husw_RSAKeyDestroy(nullptr, &s.priv, nullptr, s.g));
    EXPECT_EQ(RC_SUCCESS, husw_RSAKeyDestroy(s.params, &s.priv, &s.pub, s.g));
    EXPECT_EQ(nullptr, s.priv);
    EXPECT_EQ(nullptr, s.pub);
}

TEST(RsaKeysTest, ModulusSizeFromPrimes) {
    PKey ossl = opensslKey(1024);
    RsaComponents c = components(ossl.get());
    uint32_t bits = 0;
    EXPECT_EQ(RC_SUCCESS, husw_RSANSizeGet(uint32_t(c.p.size()), c.p.data(), uint32_t(c.q.size()), c.q.data(), &bits,
                                           testGlobalCtx()));
    EXPECT_EQ(1024u, bits);
    Bytes zero(4, 0);
    EXPECT_EQ(RC_INPUT_INVALID, husw_RSANSizeGet(4, zero.data(), 4, zero.data(), &bits, testGlobalCtx()));
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_RSANSizeGet(0, zero.data(), 4, zero.data(), &bits, testGlobalCtx()));
}

}  // namespace
}  // namespace pav::crypto::test

namespace pav::crypto::test {
namespace {

TEST(RsaKeyPairTest, CopyExportAndImportKeepTheComponents) {
    PKey ossl = opensslKey(1024);
    RsaComponents c = components(ossl.get());
    RsaSetup s(1024);
    ASSERT_EQ(RC_SUCCESS, s.set(c));

    _kc_PrivateKey priv = nullptr;
    _kc_PublicKey pub = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_RSAKeyPairCopy(s.params, s.priv, s.pub, &priv, &pub, s.g));
    Bytes x = randomBytes(128), y(128), back(128);
    x[0] = 0;
    ASSERT_EQ(RC_SUCCESS, husw_RSAPublicDecrypt(s.params, pub, x.data(), y.data(), s.g));
    ASSERT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(s.params, priv, y.data(), back.data(), s.g));
    EXPECT_EQ(x, back);
    husw_RSAKeyDestroy(s.params, &priv, &pub, s.g);

    uint32_t len = 0;
    ASSERT_EQ(RC_SUCCESS, husw_RSAKeyPairExportData(s.params, s.priv, s.pub, &len, nullptr, s.g));
    Bytes data(len);
    uint32_t small = len - 1;
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, husw_RSAKeyPairExportData(s.params, s.priv, s.pub, &small, data.data(), s.g));
    ASSERT_EQ(RC_SUCCESS, husw_RSAKeyPairExportData(s.params, s.priv, s.pub, &len, data.data(), s.g));

    _kc_Params params = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_RSAKeyPairImportData(len, data.data(), s.rng, nullptr, &params, &priv, &pub, s.g));
    uint32_t bits = 0;
    EXPECT_EQ(RC_SUCCESS, husw_RSAParamsGet(params, &bits, s.g));
    EXPECT_EQ(1024u, bits);
    ASSERT_EQ(RC_SUCCESS, husw_RSAPrivateEncrypt(params, priv, y.data(), back.data(), s.g));
    EXPECT_EQ(x, back);
    husw_RSAKeyDestroy(params, &priv, &pub, s.g);
    husw_RSAParamsDestroy(&params, s.g);

    // truncated data is refused and leaves nothing behind
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID,
              husw_RSAKeyPairImportData(len - 1, data.data(), s.rng, nullptr, &params, &priv, &pub, s.g));
    EXPECT_EQ(nullptr, params);
}

}  // namespace
}  // namespace pav::crypto::test
