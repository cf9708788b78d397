// The FIPS 186-2 generator through the toolkit's hu_Rng calls and through its object's entries.
#include "crypto/provider/AnsiRng.h"
#include "crypto/tests/Bytes.h"
#include "crypto/tests/GlobalCtxGuard.h"
#include "platform/sectk/Memory.h"
#include "platform/sectk/Rng.h"

#include <gtest/gtest.h>

using namespace pav::crypto::test;

namespace {

class AnsiRngTest : public ::testing::Test {
protected:
    ~AnsiRngTest() override {
        for (auto& rng : m_rngs) EXPECT_EQ(RC_SUCCESS, hu_RngDestroy(&rng, m_g.get()));
    }

    _kc_RNGCtx create(const Bytes& seed, hu_RngInputFn callback = nullptr, void* arg = nullptr) {
        _kc_RNGCtx rng = nullptr;
        EXPECT_EQ(RC_SUCCESS, hu_RngCreate(uint32_t(seed.size()), seed.empty() ? nullptr : seed.data(), callback, arg,
                                           nullptr, &rng, m_g.get()));
        m_rngs.push_back(rng);
        return rng;
    }

    Bytes get(_kc_RNGCtx rng, size_t n) {
        Bytes out(n);
        EXPECT_EQ(RC_SUCCESS, hu_RngGetBytes(rng, uint32_t(n), out.data(), m_g.get()));
        return out;
    }

    static AnsiRngState& state(_kc_RNGCtx rng) {
        auto* object = static_cast<hu_RngObject*>(kc_memHandleLock(rng, nullptr));
        return *static_cast<AnsiRngState*>(object->state);
    }

    GlobalCtxGuard m_g;
    std::vector<_kc_RNGCtx> m_rngs;
};

// FIPS 186-2 change notice 1, general purpose generator example (b = 160, no XSEED): w0 and w1 before the
// reduction modulo q, and XKEY after the first round.
TEST_F(AnsiRngTest, Fips186WorkedExample) {
    Bytes xkey = fromHex("bd029bbe7f51960bcf9edb2b61f06f0feb5a38b6");
    _kc_RNGCtx rng = create(xkey);
    Bytes w0 = get(rng, 20);
    EXPECT_EQ("2070b3223dba372fde1c0ffc7b2e3b498b260614", toHex(w0));
    EXPECT_EQ("dd734ee0bd0bcd3badbaeb27dd1eaa5976803ecb", toHex(state(rng).xkey, 20));
    EXPECT_EQ("3c6c18bacb0f6c55babb13788e20d737a3275116", toHex(get(rng, 20)));

    // the same in one request of 40 bytes
    _kc_RNGCtx again = create(xkey);
    EXPECT_EQ("2070b3223dba372fde1c0ffc7b2e3b498b2606143c6c18bacb0f6c55babb13788e20d737a3275116",
              toHex(get(again, 40)));
}

TEST_F(AnsiRngTest, BlocksAndSeedLength) {
    Bytes seed = fromHex("00112233445566778899aabbccddeeff0011223344556677");
    _kc_RNGCtx a = create(seed), b = create(seed);
    Bytes sixty = get(a, 60);
    Bytes fortyFive = get(b, 45);
    EXPECT_EQ(Bytes(sixty.begin(), sixty.begin() + 45), fortyFive);
    // both produced three blocks, so they go on alike
    EXPECT_EQ(toHex(get(a, 33)), toHex(get(b, 33)));

    // only the first 20 bytes of the seed count
    Bytes other = seed;
    other[22] ^= 0xFF;
    _kc_RNGCtx c = create(seed), d = create(other);
    EXPECT_EQ(toHex(get(c, 40)), toHex(get(d, 40)));

    // a shorter seed fills XKEY from the start, the rest stays zero
    _kc_RNGCtx e = create(fromHex("0102"));
    EXPECT_EQ("0102000000000000000000000000000000000000", toHex(state(e).xkey, 20));
    _kc_RNGCtx f = create({});
    EXPECT_EQ(std::string(40, '0'), toHex(state(f).xkey, 20));

    // a request for 40 bytes takes two blocks: XKEY moves twice
    _kc_RNGCtx g = create(seed), h = create(seed);
    get(g, 40);
    get(h, 20);
    get(h, 20);
    EXPECT_EQ(toHex(state(g).xkey, 20), toHex(state(h).xkey, 20));
}

TEST_F(AnsiRngTest, XkeyUpdateWrapsModulo2To160) {
    // XKEY = (1 + XKEY + x) mod 2^160: with XKEY all ones, XKEY becomes x
    Bytes ones(20, 0xFF);
    _kc_RNGCtx rng = create(ones);
    Bytes x = get(rng, 20);
    EXPECT_EQ(toHex(x), toHex(state(rng).xkey, 20));
}

TEST_F(AnsiRngTest, ReseedIsUsedOnce) {
    Bytes seed(20, 0x42);
    Bytes input = fromHex("000102030405060708090a0b0c0d0e0f101112131415161718");  // 25 bytes
    _kc_RNGCtx a = create(seed), b = create(seed), plain = create(seed);
    ASSERT_EQ(RC_SUCCESS, hu_RngReseed(a, 25, input.data(), m_g.get()));
    EXPECT_EQ(20u, state(a).pendingLen);
    // the pending input counts as XSEED: the same as handing the first 20 bytes as additional input
    Bytes first(20), viaAdd(20);
    ASSERT_EQ(RC_SUCCESS, hu_RngGetBytes(a, 20, first.data(), m_g.get()));
    ASSERT_EQ(RC_SUCCESS, ANSIGetBytes(&state(b), 20, input.data(), 20, viaAdd.data(), nullptr));
    EXPECT_EQ(toHex(viaAdd), toHex(first));
    EXPECT_NE(toHex(get(plain, 20)), toHex(first));
    EXPECT_EQ(0u, state(a).pendingLen);
    // the next request runs without XSEED again, like a generator in the same state
    EXPECT_EQ(toHex(get(b, 20)), toHex(get(a, 20)));
}

TEST_F(AnsiRngTest, XseedIsAddedAsBigEndianNumber) {
    // XVAL = XKEY + XSEED: XKEY 0 with XSEED s gives the same block as XKEY s without XSEED
    Bytes s = fromHex("0000000000000000000000000000000000000102");
    _kc_RNGCtx zero = create(Bytes(20, 0)), seeded = create(s);
    const uint8_t shortSeed[] = {0x01, 0x02};
    Bytes out(20);
    ASSERT_EQ(RC_SUCCESS, ANSIGetBytes(&state(zero), 2, shortSeed, 20, out.data(), nullptr));
    EXPECT_EQ(toHex(get(seeded, 20)), toHex(out));
}

TEST_F(AnsiRngTest, ZeroLengthRequestAndCancelledReseed) {
    Bytes seed(20, 0x17), input(20, 0x99);
    _kc_RNGCtx a = create(seed), b = create(seed);
    // a zero-length request consumes the pending input and changes nothing else
    ASSERT_EQ(RC_SUCCESS, hu_RngReseed(a, 20, input.data(), m_g.get()));
    ASSERT_EQ(RC_SUCCESS, hu_RngGetBytes(a, 0, nullptr, m_g.get()));
    EXPECT_EQ(0u, state(a).pendingLen);
    EXPECT_EQ(toHex(get(b, 20)), toHex(get(a, 20)));
    // a reseed of length 0 cancels an earlier one
    ASSERT_EQ(RC_SUCCESS, hu_RngReseed(a, 20, input.data(), m_g.get()));
    ASSERT_EQ(RC_SUCCESS, hu_RngReseed(a, 0, nullptr, m_g.get()));
    EXPECT_EQ(toHex(get(b, 20)), toHex(get(a, 20)));
}

TEST_F(AnsiRngTest, NullReseedInputIsAnError) {
    _kc_RNGCtx a = create(Bytes(20, 1));
    EXPECT_EQ(RC_INPUT_MISSING, hu_RngReseed(a, 5, nullptr, m_g.get()));
    EXPECT_EQ(RC_INPUT_MISSING, ANSIReseed(&state(a), 5, nullptr, nullptr));
    EXPECT_EQ(0u, state(a).pendingLen);
}

struct CallbackLog {
    int calls = 0;
    uint32_t result = RC_SUCCESS;
    uint8_t fill = 0;
};

uint32_t inputCallback(void* arg, uint32_t length, uint8_t* input, _kc_GlobalCtx) {
    auto* log = static_cast<CallbackLog*>(arg);
    ++log->calls;
    EXPECT_EQ(20u, length);
    for (uint32_t i = 0; i < length; ++i) input[i] = log->fill;
    return log->result;
}

TEST_F(AnsiRngTest, InputCallback) {
    CallbackLog log;
    log.fill = 0x33;
    Bytes seed(20, 0x01);
    _kc_RNGCtx withCallback = create(seed, &inputCallback, &log), b = create(seed);
    Bytes got = get(withCallback, 20);
    EXPECT_EQ(1, log.calls);
    Bytes xseed(20, 0x33), expect(20);
    ASSERT_EQ(RC_SUCCESS, ANSIGetBytes(&state(b), 20, xseed.data(), 20, expect.data(), nullptr));
    EXPECT_EQ(toHex(expect), toHex(got));
    get(withCallback, 1);
    EXPECT_EQ(2, log.calls);

    // a failing callback fails the request with its code and produces nothing
    log.result = 0xE555;
    Bytes out(20, 0xAB);
    EXPECT_EQ(0xE555u, hu_RngGetBytes(withCallback, 20, out.data(), m_g.get()));
    EXPECT_EQ(Bytes(20, 0xAB), out);
}

TEST_F(AnsiRngTest, CreateAndDestroyErrors) {
    _kc_GlobalCtx g = m_g.get();
    EXPECT_EQ(RC_CONTEXT_OUT_MISSING, husw_ANSIRngCreate(0, nullptr, nullptr, nullptr, nullptr, nullptr, g));
    EXPECT_EQ(RC_CONTEXT_OUT_MISSING, hu_RngDestroy(nullptr, g));
    _kc_RNGCtx none = nullptr;
    EXPECT_EQ(RC_CONTEXT_MISSING, hu_RngDestroy(&none, g));
    int notAHandle = 0;
    _kc_RNGCtx bogus = reinterpret_cast<_kc_RNGCtx>(&notAHandle);
    EXPECT_EQ(RC_HANDLE_INVALID, hu_RngDestroy(&bogus, g));
    EXPECT_EQ(RC_HANDLE_INVALID, hu_RngGetBytes(bogus, 1, reinterpret_cast<uint8_t*>(&notAHandle), g));

    // a wrong tag is refused and the handle stays valid
    _kc_RNGCtx rng = create(Bytes(20, 5));
    auto* object = static_cast<hu_RngObject*>(kc_memHandleLock(rng, g));
    object->tag = 0x5001;
    _kc_RNGCtx handle = rng;
    EXPECT_EQ(RC_CONTEXT_INVALID, hu_RngDestroy(&handle, g));
    EXPECT_EQ(rng, handle);
    object->tag = HU_RNG_OBJECT_TAG;
    EXPECT_EQ(20u, get(rng, 20).size());

    // state with a wrong tag
    AnsiRngState& s = state(rng);
    s.tag = 0;
    uint8_t out[4];
    EXPECT_EQ(RC_CONTEXT_INVALID, ANSIGetBytes(&s, 0, nullptr, 4, out, g));
    EXPECT_EQ(RC_CONTEXT_INVALID, ANSIReseed(&s, 0, nullptr, g));
    s.tag = ANSI_RNG_STATE_TAG;
}

TEST(AnsiRngSeed, SeedFromSystem) {
    GlobalCtxGuard g;
    uint8_t a[32] = {}, b[32] = {};
    uint32_t lenA = 32, lenB = 32;
    ASSERT_EQ(RC_SUCCESS, hu_SeedFromSystem(&lenA, a, g.get()));
    ASSERT_EQ(RC_SUCCESS, hu_SeedFromSystem(&lenB, b, g.get()));
    EXPECT_EQ(32u, lenA);
    EXPECT_NE(toHex(a, 32), toHex(b, 32));
    EXPECT_EQ(RC_OUTPUT_LENGTH_MISSING, hu_SeedFromSystem(nullptr, a, g.get()));
    EXPECT_EQ(RC_GLOBAL_CONTEXT_MISSING, hu_SeedFromSystem(&lenA, a, nullptr));
}

}  // namespace
