// The crypto context: registration, generator, failures and their texts.
#include "crypto/exceptions.h"
#include "crypto/keystead/Context.h"
#include "crypto/provider/Register.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Hash.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/resultCodes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pav::crypto::keystead::Context;

TEST(Context, WithGeneratorServesRandomBytesAndHashes) {
    Context context(true);
    ASSERT_NE(nullptr, context.globalCtx());
    ASSERT_NE(nullptr, context.rngCtx());
    std::set<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        uint8_t bytes[32];
        ASSERT_EQ(RC_SUCCESS, hu_RngGetBytes(context.rngCtx(), sizeof bytes, bytes, context.globalCtx()));
        seen.insert(std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
    }
    EXPECT_EQ(4u, seen.size());
    uint8_t digest[32];
    ASSERT_EQ(RC_SUCCESS,
              hu_SHA256Msg(32, nullptr, 3, reinterpret_cast<const uint8_t*>("abc"), digest, context.globalCtx()));
    EXPECT_EQ(0xba, digest[0]);
    EXPECT_EQ(RC_SUCCESS,
              hu_SHA1Msg(20, nullptr, 3, reinterpret_cast<const uint8_t*>("abc"), digest, context.globalCtx()));
    EXPECT_EQ(0xa9, digest[0]);
}

TEST(Context, WithoutGenerator) {
    Context context(false);
    EXPECT_NE(nullptr, context.globalCtx());
    EXPECT_EQ(nullptr, context.rngCtx());
    hu_RngPtrs rng{};
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxGetProvRngPtrs(context.globalCtx(), &rng));
    EXPECT_EQ(nullptr, rng.create);
}

TEST(Context, TwoGeneratorsDiffer) {
    auto a = pav::crypto::keystead::makeContext(), b = pav::crypto::keystead::makeContext();
    uint8_t x[20], y[20];
    ASSERT_EQ(RC_SUCCESS, hu_RngGetBytes(a->rngCtx(), 20, x, a->globalCtx()));
    ASSERT_EQ(RC_SUCCESS, hu_RngGetBytes(b->rngCtx(), 20, y, b->globalCtx()));
    EXPECT_NE(std::string(x, x + 20), std::string(y, y + 20));
}

uint32_t failingSeed(uint8_t*, uint32_t) { return 0xF002; }

struct SeedSourceGuard {
    SeedSourceGuard() { hu_SetSeedSource(&failingSeed); }
    ~SeedSourceGuard() { hu_SetSeedSource(nullptr); }
};

TEST(Context, FailingSeedIsReported) {
    SeedSourceGuard guard;
    try {
        Context context(true);
        FAIL() << "no error";
    } catch (const pav::crypto::keystead_error& e) {
        EXPECT_STREQ("pav::crypto::keystead_error: Could not generate a seed; error=61442", e.what());
        EXPECT_EQ(0xF002u, e.code());
    }
    try {
        pav::crypto::keystead::makeContext();
        FAIL() << "no error";
    } catch (const pav::crypto::random_error& e) {
        EXPECT_STREQ(
            "pav::crypto::random_error: pav::crypto::keystead_error: Could not generate a seed; "
            "error=61442; error=61442",
            e.what());
        EXPECT_EQ(0xF002u, e.code());
    }
    // without a generator no seed is needed
    Context plain(false);
}

TEST(Context, CheckAndErrorTexts) {
    EXPECT_NO_THROW(pav::crypto::keystead::check(0, "fine"));
    try {
        pav::crypto::keystead::check(0xE101, "Could not create default context");
        FAIL() << "no error";
    } catch (const pav::crypto::keystead_error& e) {
        EXPECT_STREQ("pav::crypto::keystead_error: Could not create default context; error=57601", e.what());
        EXPECT_EQ(0xE101u, e.code());
    }
    // codes with the top bit set print as negative numbers
    pav::crypto::keystead_error negative("x", 0xFFFFFFFF);
    EXPECT_STREQ("pav::crypto::keystead_error: x; error=-1", negative.what());
}

TEST(Context, RegistrationTables) {
    using Register = uint32_t (*)(_kc_GlobalCtx);
    for (Register r : {&husw_RegisterAES, &husw_RegisterAESCCM, &husw_RegisterAESCCMStar, &husw_RegisterECC,
                       &husw_RegisterECCsecp160r1_2, &husw_RegisterRSA, &husw_RegisterSHA1, &husw_RegisterSHA256,
                       &husw_RegisterANSIRng})
        EXPECT_EQ(RC_GLOBAL_CONTEXT_MISSING, r(nullptr));

    Context context(true);
    _kc_GlobalCtx g = context.globalCtx();
    hu_HashPtrs sha1{};
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxGetProvHashSha1Ptrs(g, &sha1));
    EXPECT_EQ(HU_TABLE_VERSION, sha1.version);
    EXPECT_EQ(sha1.hash, sha1.hash2);
    EXPECT_EQ(sha1.digestGet, sha1.digestGet2);
    EXPECT_NE(nullptr, sha1.beginNativeGet);
    hu_EccPtrs ecc{};
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxGetProvEccPtrs(g, &ecc));
    EXPECT_EQ(HU_TABLE_VERSION, ecc.version);
    hu_RsaPtrs rsa{};
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxGetProvRsaPtrs(g, &rsa));
    EXPECT_EQ(HU_TABLE_VERSION, rsa.version);
    hu_SymCipherAesPtrs aes{};
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxGetProvSymCipherAesPtrs(g, &aes));
    EXPECT_EQ(HU_TABLE_VERSION, aes.version);
}

}  // namespace
