// Prime search helpers: sieve marking and walking, the base generator, probable primes.
#include "crypto/tests/RsaTestSupport.h"

#include <gtest/gtest.h>

#include <openssl/bn.h>

namespace pav::crypto::test {
namespace {

TEST(RsaPrimesTest, DoublingGeneratorFromZeroState) {
    uint32_t state = 0, words[2] = {};
    z_fillDoubling(2, words, &state);
    EXPECT_EQ(0xFFFFFF3Bu, words[0]);
    EXPECT_EQ(0xFFFFFEB3u, words[1]);
    EXPECT_EQ(0xFFFFFEB3u, state);
}

TEST(RsaPrimesTest, SmallPrimesTable) {
    const uint32_t* primes = prm_SmallPrimesTable();
    EXPECT_EQ(2u, primes[0]);
    EXPECT_EQ(3u, primes[1]);
    EXPECT_EQ(17863u, primes[PRM_SMALL_PRIMES - 1]);  // the 2048th prime
}

TEST(RsaPrimesTest, SieveMarksExactlyTheMultiples) {
    // candidates c + 2i for c = 1001 (odd), 64 positions
    const uint32_t c = 1001, positions = 64;
    uint32_t table[2] = {};
    for (uint32_t s : {3u, 5u, 7u, 11u, 13u}) rsa_SieveMark(positions, table, c % s, s);
    for (uint32_t i = 0; i < positions; ++i) {
        uint32_t v = c + 2 * i;
        bool divisible = v % 3 == 0 || v % 5 == 0 || v % 7 == 0 || v % 11 == 0 || v % 13 == 0;
        EXPECT_EQ(divisible, bool((table[i / 32] >> (i % 32)) & 1)) << v;
    }
    // walking visits every unmarked position once, in order
    uint32_t position = 0, distance;
    std::vector<uint32_t> visited;
    while ((distance = rsa_SieveNext(positions, table, &position)) != 0) visited.push_back(c + position);
    for (size_t i = 1; i < visited.size(); ++i) EXPECT_LT(visited[i - 1], visited[i]);
    for (uint32_t v : visited) EXPECT_FALSE(v % 3 == 0 || v % 5 == 0 || v % 7 == 0 || v % 11 == 0 || v % 13 == 0) << v;
    EXPECT_EQ(0xFFFFFFFFu, table[0] & table[1]);
}

TEST(RsaPrimesTest, MillerRabinRounds) {
    EXPECT_EQ(27u, rsa_MillerRabinRounds(100));
    EXPECT_EQ(6u, rsa_MillerRabinRounds(512));
    EXPECT_EQ(3u, rsa_MillerRabinRounds(1024));
    EXPECT_EQ(4u, rsa_MillerRabinRounds(849));
}

TEST(RsaPrimesTest, ProbablePrimeAgreesWithOpenSsl) {
    RsaSetup s(512);
    const RsaParams* params = reinterpret_cast<const RsaParams*>(s.params);
    BN_CTX* ctx = BN_CTX_new();
    BIGNUM* bn = BN_new();
    int primes = 0;
    for (int i = 0; i < 40; ++i) {
        if (i % 4 == 0) {
            BN_generate_prime_ex(bn, 256, 0, nullptr, nullptr, nullptr);
        } else {
            BN_rand(bn, 256, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ODD);
        }
        Bytes os(32);
        BN_bn2binpad(bn, os.data(), 32);
        uint32_t w[8];
        ASSERT_EQ(RC_SUCCESS, z_ConvertFromOS(32, os.data(), 8, w));
        int prime = -1;
        ASSERT_EQ(RC_SUCCESS, rsa_ProbablePrime(params, 8, w, &prime, s.g));
        EXPECT_EQ(BN_check_prime(bn, ctx, nullptr), prime) << BN_bn2hex(bn);
        primes += prime;
    }
    EXPECT_GE(primes, 10);
    BN_free(bn);
    BN_CTX_free(ctx);
}

TEST(RsaPrimesTest, OctetStringConversions) {
    uint32_t w[3] = {};
    ASSERT_EQ(RC_SUCCESS, z_ConvertFromOS(5, fromHex("0102030405").data(), 3, w));
    EXPECT_EQ(0x02030405u, w[0]);
    EXPECT_EQ(0x01u, w[1]);
    EXPECT_EQ(0u, w[2]);
    Bytes out(7);
    ASSERT_EQ(RC_SUCCESS, z_ConvertToOS(3, w, 7, out.data()));
    EXPECT_EQ("00000102030405", toHex(out));
    Bytes small(4);
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, z_ConvertToOS(3, w, 4, small.data()));
    EXPECT_EQ(RC_VALUE_TOO_LONG, z_ConvertFromOS(5, fromHex("0102030405").data(), 1, w));
    EXPECT_EQ(0x02030405u, w[0]);  // untouched
    ASSERT_EQ(RC_SUCCESS, z_ConvertFromOS(6, fromHex("000002030405").data(), 1, w));
    EXPECT_EQ(0x02030405u, w[0]);
}

}  // namespace
}  // namespace pav::crypto::test
