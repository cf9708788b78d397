// Counter-mode derivation against SHA-1 blocks computed with OpenSSL, its X9.63 KDF, and MGF1.
#include "crypto/provider/HashCounterKdf.h"
#include "crypto/provider/Sha.h"
#include "crypto/tests/Bytes.h"
#include "platform/sectk/resultCodes.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

using namespace pav::crypto::test;

namespace {

const hash_Methods st_sha1 = {
    20, &husw_SHA1Begin, &husw_SHA1Hash, &husw_SHA1End, &husw_SHA1DigestGet, &husw_SHA1CtxReset, 0};
const hash_Methods st_sha256 = {
    32, &husw_SHA256Begin, &husw_SHA256Hash, &husw_SHA256End, &husw_SHA256DigestGet, &husw_SHA256CtxReset, 0};

Bytes derive(const hash_Methods& h, const Bytes& z, const Bytes& info, uint32_t counter, size_t outLen) {
    Bytes out(outLen, 0xEE);
    EXPECT_EQ(RC_SUCCESS, kdf_HashCounter(&h, uint32_t(z.size()), z.data(), uint32_t(info.size()), info.data(), counter,
                                          uint32_t(outLen), out.data(), nullptr));
    return out;
}

// SHA-1(Z || counter || info), independently.
Bytes sha1Block(const Bytes& z, uint32_t counter, const Bytes& info) {
    Bytes input = z;
    for (int s = 24; s >= 0; s -= 8) input.push_back(uint8_t(counter >> s));
    input.insert(input.end(), info.begin(), info.end());
    Bytes out(20);
    EVP_Digest(input.data(), input.size(), out.data(), nullptr, EVP_sha1(), nullptr);
    return out;
}

Bytes opensslX963(const char* digest, const Bytes& z, const Bytes& info, size_t outLen) {
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "X963KDF", nullptr);
    EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>(digest), 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<uint8_t*>(z.data()), z.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<uint8_t*>(info.data()), info.size()),
        OSSL_PARAM_construct_end()};
    Bytes out(outLen);
    EXPECT_EQ(1, EVP_KDF_derive(ctx, out.data(), out.size(), params));
    EVP_KDF_CTX_free(ctx);
    EVP_KDF_free(kdf);
    return out;
}

TEST(HashCounterKdf, BlocksOfSha1) {
    Bytes z = asBytes("shared secret Z"), info = asBytes("info");
    Bytes block1 = sha1Block(z, 1, info), block2 = sha1Block(z, 2, info);
    EXPECT_EQ(toHex(block1), toHex(derive(st_sha1, z, info, 1, 20)));
    Bytes thirty = block1;
    thirty.insert(thirty.end(), block2.begin(), block2.begin() + 10);
    EXPECT_EQ(toHex(thirty), toHex(derive(st_sha1, z, info, 1, 30)));
    // no shared info
    EXPECT_EQ(toHex(sha1Block(z, 1, {})), toHex(derive(st_sha1, z, {}, 1, 20)));
}

TEST(HashCounterKdf, AgreesWithOpenSslX963AndMgf1) {
    std::mt19937 rng(71);
    for (int round = 0; round < 60; ++round) {
        Bytes z = randomBytes(rng, 1 + rng() % 80);
        Bytes info = randomBytes(rng, rng() % 3 ? rng() % 40 : 0);
        size_t outLen = 1 + rng() % 150;
        EXPECT_EQ(toHex(opensslX963("SHA1", z, info, outLen)), toHex(derive(st_sha1, z, info, 1, outLen)));
        EXPECT_EQ(toHex(opensslX963("SHA256", z, info, outLen)), toHex(derive(st_sha256, z, info, 1, outLen)));

        // MGF1 of PKCS #1: SHA-1(seed || counter) from counter 0
        Bytes mask;
        for (uint32_t c = 0; mask.size() < outLen; ++c) {
            Bytes block = sha1Block(z, c, {});
            mask.insert(mask.end(), block.begin(), block.end());
        }
        mask.resize(outLen);
        EXPECT_EQ(toHex(mask), toHex(derive(st_sha1, z, {}, 0, outLen)));
    }
}

TEST(HashCounterKdf, ZeroLengthWritesNothing) {
    uint8_t untouched = 0x5A;
    Bytes z = asBytes("z");
    EXPECT_EQ(RC_SUCCESS, kdf_HashCounter(&st_sha1, 1, z.data(), 0, nullptr, 1, 0, &untouched, nullptr));
    EXPECT_EQ(0x5A, untouched);
}

// A hash whose operations start failing after a number of calls.
int st_callsLeft = 0;

uint32_t failingHash(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx g) {
    if (st_callsLeft-- <= 0) return 0xE999;
    return husw_SHA1Hash(ctx, length, data, g);
}

TEST(HashCounterKdf, FailingHashIsReturnedAndOutputCleared) {
    hash_Methods failing = st_sha1;
    failing.hash = &failingHash;
    Bytes z = asBytes("shared secret Z"), info = asBytes("info");
    for (int calls : {0, 1, 2, 3, 7}) {
        st_callsLeft = calls;
        Bytes out(50, 0xEE);
        EXPECT_EQ(0xE999u, kdf_HashCounter(&failing, uint32_t(z.size()), z.data(), uint32_t(info.size()), info.data(),
                                           1, uint32_t(out.size()), out.data(), nullptr))
            << calls;
        EXPECT_EQ(Bytes(50, 0), out);
    }
    hash_Methods badLength = st_sha1;
    badLength.digestLen = 32;
    Bytes out(20);
    EXPECT_EQ(RC_DIGEST_LENGTH_UNSUPPORTED,
              kdf_HashCounter(&badLength, 1, z.data(), 0, nullptr, 1, 20, out.data(), nullptr));
}

}  // namespace
