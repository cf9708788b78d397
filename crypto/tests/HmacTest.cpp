// HMAC over the SHA providers: RFC 2202 and RFC 4231 vectors, random keys and data against OpenSSL.
#include "crypto/provider/Hmac.h"
#include "crypto/provider/Sha.h"
#include "crypto/tests/Bytes.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

using namespace pav::crypto::test;

namespace {

struct Family {
    const char* name;
    uint32_t ctxSize;
    uint32_t digestLen;
    uint32_t blockLen;
    hu_HashBeginFn begin;
    hu_HashHashFn hash;
    hu_HashEndFn end;
    hu_HashCtxResetFn reset;
    hu_HashDigestGetFn digestGet;
    const EVP_MD* (*openssl)();
};

#define PAV_HMAC_FAMILY(NAME, SIZE, LEN, BLOCK, MD)                                                                  \
    Family {                                                                                                         \
#NAME, SIZE, LEN, BLOCK, &husw_##NAME##Begin, &husw_##NAME##Hash, &husw_##NAME##End, &husw_##NAME##CtxReset, \
            &husw_##NAME##DigestGet, &MD                                                                             \
    }

const Family st_families[] = {
    PAV_HMAC_FAMILY(SHA1, SHA1_CTX_SIZE, 20, 64, EVP_sha1),
    PAV_HMAC_FAMILY(SHA224, SHA256_CTX_SIZE, 28, 64, EVP_sha224),
    PAV_HMAC_FAMILY(SHA256, SHA256_CTX_SIZE, 32, 64, EVP_sha256),
    PAV_HMAC_FAMILY(SHA384, SHA512_CTX_SIZE, 48, 128, EVP_sha384),
    PAV_HMAC_FAMILY(SHA512, SHA512_CTX_SIZE, 64, 128, EVP_sha512),
};

const Family& family(const std::string& name) {
    for (const auto& f : st_families)
        if (name == f.name) return f;
    throw std::invalid_argument(name);
}

hmac_Ctx makeCtx(const Family& f) {
    hmac_Ctx c;
    std::memset(&c, 0, sizeof c);
    c.tag = HMAC_CTX_TAG;
    c.ctxSize = f.ctxSize;
    c.digestLen = f.digestLen;
    c.blockLen = f.blockLen;
    c.begin = f.begin;
    c.hash = f.hash;
    c.end = f.end;
    c.reset = f.reset;
    c.digestGet = f.digestGet;
    return c;
}

Bytes mac(const Family& f, const Bytes& key, const Bytes& data, uint32_t outLen) {
    hmac_Ctx c = makeCtx(f);
    EXPECT_EQ(RC_SUCCESS, hmac_Init(uint32_t(key.size()), key.data(), nullptr, &c, nullptr));
    EXPECT_EQ(RC_SUCCESS, hmac_Update(&c, uint32_t(data.size()), data.data(), nullptr));
    Bytes out(outLen);
    EXPECT_EQ(RC_SUCCESS, hmac_Release(&c, outLen, out.data(), nullptr));
    EXPECT_EQ(nullptr, c.inner);
    EXPECT_EQ(nullptr, c.outer);
    EXPECT_EQ(nullptr, c.innerSnapshot);
    return out;
}

struct Vector {
    const char* family;
    Bytes key;
    std::string data;
    const char* mac;
};

Bytes repeat(uint8_t byte, size_t n) { return Bytes(n, byte); }

Bytes counting(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(i + 1);
    return out;
}

const std::string st_dd50(50, '\xdd'), st_cd50(50, '\xcd');
const std::string st_hashKeyFirst = "Test Using Larger Than Block-Size Key - Hash Key First";
const std::string st_largerData = "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data";
const std::string st_rfc4231Long =
    "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
    "hashed before being used by the HMAC algorithm.";

const Vector st_vectors[] = {
    // RFC 2202
    {"SHA1", repeat(0x0b, 20), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
    {"SHA1", asBytes("Jefe"), "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {"SHA1", repeat(0xaa, 20), st_dd50, "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
    {"SHA1", counting(25), st_cd50, "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
    {"SHA1", repeat(0x0c, 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
    {"SHA1", repeat(0x0c, 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1"},
    {"SHA1", repeat(0xaa, 80), st_hashKeyFirst, "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    {"SHA1", repeat(0xaa, 80), st_largerData, "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    // RFC 4231
    {"SHA224", repeat(0x0b, 20), "Hi There", "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
    {"SHA256", repeat(0x0b, 20), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {"SHA384", repeat(0x0b, 20), "Hi There",
     "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
    {"SHA512", repeat(0x0b, 20), "Hi There",
     "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f17"
     "02e696c203a126854"},
    {"SHA224", asBytes("Jefe"), "what do ya want for nothing?",
     "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
    {"SHA256", asBytes("Jefe"), "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {"SHA384", asBytes("Jefe"), "what do ya want for nothing?",
     "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
    {"SHA512", asBytes("Jefe"), "what do ya want for nothing?",
     "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4"
     "b636e070a38bce737"},
    {"SHA224", repeat(0xaa, 20), st_dd50, "7fb3cb3588c6c1f6ffa9694d7d6ad2649365b0c1f65d69d1ec8333ea"},
    {"SHA256", repeat(0xaa, 20), st_dd50, "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
    {"SHA384", repeat(0xaa, 20), st_dd50,
     "88062608d3e6ad8a0aa2ace014c8a86f0aa635d947ac9febe83ef4e55966144b2a5ab39dc13814b94e3ab6e101a34f27"},
    {"SHA512", repeat(0xaa, 20), st_dd50,
     "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e67c807b946a337bee894"
     "2674278859e13292fb"},
    {"SHA224", counting(25), st_cd50, "6c11506874013cac6a2abc1bb382627cec6a90d86efc012de7afec5a"},
    {"SHA256", counting(25), st_cd50, "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
    {"SHA384", counting(25), st_cd50,
     "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e6801dd23c4a7d679ccf8a386c674cffb"},
    {"SHA512", counting(25), st_cd50,
     "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063a5f19741120c4f"
     "2de2adebeb10a298dd"},
    {"SHA224", repeat(0x0c, 20), "Test With Truncation", "0e2aea68a90c8d37c988bcdb9fca6fa8"},
    {"SHA256", repeat(0x0c, 20), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
    {"SHA384", repeat(0x0c, 20), "Test With Truncation", "3abf34c3503b2a23a46efc619baef897"},
    {"SHA512", repeat(0x0c, 20), "Test With Truncation", "415fad6271580a531d4179bc891d87a6"},
    {"SHA224", repeat(0xaa, 131), st_hashKeyFirst, "95e9a0db962095adaebe9b2d6f0dbce2d499f112f2d2b7273fa6870e"},
    {"SHA256", repeat(0xaa, 131), st_hashKeyFirst, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    {"SHA384", repeat(0xaa, 131), st_hashKeyFirst,
     "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952"},
    {"SHA512", repeat(0xaa, 131), st_hashKeyFirst,
     "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0a"
     "ec8b915a985d786598"},
    {"SHA224", repeat(0xaa, 131), st_rfc4231Long, "3a854166ac5d9f023f54d517d0b39dbd946770db9c2b95c9f6f565d1"},
    {"SHA256", repeat(0xaa, 131), st_rfc4231Long, "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    {"SHA384", repeat(0xaa, 131), st_rfc4231Long,
     "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5a678cc31e799176d3860e6110c46523e"},
    {"SHA512", repeat(0xaa, 131), st_rfc4231Long,
     "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3e4de15134676fb6de044"
     "6065c97440fa8c6a58"},
};

TEST(Hmac, PublishedVectors) {
    for (const auto& v : st_vectors) {
        uint32_t outLen = uint32_t(std::strlen(v.mac) / 2);
        EXPECT_EQ(v.mac, toHex(mac(family(v.family), v.key, asBytes(v.data), outLen)))
            << v.family << " key of " << v.key.size() << " bytes, \"" << v.data.substr(0, 20) << "\"";
    }
}

TEST(Hmac, RandomKeysAndDataAgainstOpenSsl) {
    std::mt19937 rng(61);
    for (const auto& f : st_families) {
        for (int round = 0; round < 60; ++round) {
            Bytes key = randomBytes(rng, rng() % (2 * f.blockLen + 2));
            Bytes data = randomBytes(rng, rng() % 700);
            Bytes expect(EVP_MAX_MD_SIZE);
            unsigned len = 0;
            HMAC(f.openssl(), key.data(), int(key.size()), data.data(), data.size(), expect.data(), &len);
            expect.resize(len);
            ASSERT_EQ(toHex(expect), toHex(mac(f, key, data, f.digestLen))) << f.name << " key " << key.size();
        }
    }
}

TEST(Hmac, PiecewiseUpdatesAndFinalKeepsOuterKeyed) {
    const Family& f = family("SHA1");
    hmac_Ctx c = makeCtx(f);
    Bytes key = repeat(0x0b, 20);
    ASSERT_EQ(RC_SUCCESS, hmac_Init(20, key.data(), nullptr, &c, nullptr));
    ASSERT_EQ(RC_SUCCESS, hmac_Update(&c, 3, reinterpret_cast<const uint8_t*>("Hi "), nullptr));
    ASSERT_EQ(RC_SUCCESS, hmac_Update(&c, 0, nullptr, nullptr));
    ASSERT_EQ(RC_SUCCESS, hmac_Update(&c, 5, reinterpret_cast<const uint8_t*>("There"), nullptr));
    uint8_t first[20], again[20];
    ASSERT_EQ(RC_SUCCESS, hmac_Final(&c, 20, first, nullptr));
    EXPECT_EQ("b617318655057264e28bc0b6fb378c8ef146be00", toHex(first, 20));
    // the outer hash is back at its keyed state, so finishing again gives the same MAC
    ASSERT_EQ(RC_SUCCESS, hmac_Final(&c, 20, again, nullptr));
    EXPECT_EQ(toHex(first, 20), toHex(again, 20));
    // a null output is refused, and the context is still released
    EXPECT_EQ(RC_OUTPUT_MISSING, hmac_Release(&c, 20, nullptr, nullptr));
    EXPECT_EQ(nullptr, c.inner);
    EXPECT_EQ(nullptr, c.outerSnapshot);
}

TEST(Hmac, TruncatedAndOversizedOutput) {
    const Family& f = family("SHA1");
    Bytes key = asBytes("Jefe"), data = asBytes("what do ya want for nothing?");
    EXPECT_EQ("effcdf6ae5eb2fa2d274", toHex(mac(f, key, data, 10)));

    hmac_Ctx c = makeCtx(f);
    ASSERT_EQ(RC_SUCCESS, hmac_Init(4, key.data(), nullptr, &c, nullptr));
    uint8_t out[32] = {};
    EXPECT_EQ(RC_LENGTH_INVALID, hmac_Release(&c, 21, out, nullptr));
    EXPECT_EQ(nullptr, c.inner);
}

TEST(Hmac, KeyingFailures) {
    hmac_Ctx c = makeCtx(family("SHA1"));
    c.digestLen = 32;  // SHA-1's Begin refuses it
    EXPECT_EQ(RC_DIGEST_LENGTH_UNSUPPORTED,
              hmac_Init(4, reinterpret_cast<const uint8_t*>("Jefe"), nullptr, &c, nullptr));
    EXPECT_EQ(nullptr, c.inner);
    EXPECT_EQ(nullptr, c.outer);
    c = makeCtx(family("SHA1"));
    EXPECT_EQ(RC_INPUT_MISSING, hmac_Init(4, nullptr, nullptr, &c, nullptr));
    c.tag = 0;
    EXPECT_EQ(RC_CONTEXT_INVALID, hmac_Init(0, nullptr, nullptr, &c, nullptr));
    EXPECT_EQ(RC_CONTEXT_MISSING, hmac_Init(0, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
