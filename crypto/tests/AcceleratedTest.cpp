// The processor-instruction paths of the providers against their portable code: same bytes for
// every mode, key size, counter width and way of splitting the input into calls.
#include "crypto/provider/Sha.h"
#include "crypto/tests/AesTestSupport.h"
#include "crypto/tests/PortableSwitch.h"

#include <gtest/gtest.h>

#include <random>

namespace pav::crypto::test {
namespace {

// With PAV_TEST_PORTABLE set, the whole program runs on the portable code.
class PortableEnvironment : public ::testing::Environment {
public:
    void SetUp() override { cpu_ForcePortable(portableRun()); }
};
const auto* const st_environment = ::testing::AddGlobalTestEnvironment(new PortableEnvironment);

// Runs the input through one context in calls of the given sizes (the last takes the rest); with
// inPlace, each call's output overwrites its input.
Bytes aesInCalls(_kc_Params params, _kc_Key key, uint32_t mode, const Bytes& iv, const Bytes& in, bool encrypt,
                 const std::vector<size_t>& steps, bool inPlace = false) {
    _kc_GlobalCtx g = testGlobalCtx();
    _kc_Context ctx = nullptr;
    Bytes out(inPlace ? in : Bytes(in.size()));
    EXPECT_EQ(RC_SUCCESS, husw_AESBeginV2(params, key, mode, iv.size(), iv.empty() ? nullptr : iv.data(), &ctx, g));
    auto crypt = encrypt ? husw_AESEncrypt : husw_AESDecrypt;
    size_t off = 0;
    for (size_t i = 0; off < in.size(); ++i) {
        size_t n = i < steps.size() ? std::min(steps[i], in.size() - off) : in.size() - off;
        EXPECT_EQ(RC_SUCCESS, crypt(ctx, uint32_t(n), (inPlace ? out : in).data() + off, out.data() + off, g));
        off += n;
    }
    EXPECT_EQ(RC_SUCCESS, husw_AESEnd(&ctx, g));
    return out;
}

struct ModeCase {
    const char* name;
    uint32_t mode;
    bool wholeBlocks;  // calls must be multiples of 16 bytes
    bool doubleKey;
};

const ModeCase kModes[] = {
    {"ECB", AES_MODE_ECB, true, false},
    {"CBC", AES_MODE_CBC, true, false},
    {"CFB128", AES_MODE_CFB128, false, false},
    {"OFB", AES_MODE_OFB, false, false},
    {"CFB8", AES_MODE_CFB8, false, false},
    {"CTR", AES_MODE_CTR, false, false},
    {"CTR 8-bit counter", AES_MODE_CTR | (8 << 8), false, false},
    {"CTR 20-bit counter", AES_MODE_CTR | (20 << 8), false, false},
    {"CTR 32-bit counter", AES_MODE_CTR | (32 << 8), false, false},
    {"CTR 64-bit counter", AES_MODE_CTR | (64 << 8), false, false},
    {"XTS 512-byte units", AES_MODE_XTS | (512 << 8), false, true},
    {"XTS 16-byte units", AES_MODE_XTS | (16 << 8), true, true},
    {"XTS 32-byte units", AES_MODE_XTS | (32 << 8), false, true},
};

TEST(AcceleratedTest, AesModesGiveThePortableBytes) {
    if (!cpu_HasAesNi()) GTEST_SKIP() << "no AES-NI";
    std::mt19937 random(7);
    for (const ModeCase& c : kModes) {
        for (uint32_t bits : {128u, 192u, 256u}) {
            if (c.doubleKey && bits == 192) continue;
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bits));
            AesParamsHolder params(c.mode);
            AesKeyHolder k(params.p, randomBytes((c.doubleKey ? 2 : 1) * bits / 8));
            Bytes iv = c.mode == AES_MODE_ECB ? Bytes() : randomBytes(16);
            // counters next to their wrap: the low bytes all ones
            if ((c.mode & 0x7F) == AES_MODE_CTR) {
                const uint8_t low[] = {0xFF, 0xFF, 0xFF, 0xF0};
                std::copy(low, low + 4, iv.begin() + 12);
            }
            // XTS: the last unit partial, its tail stolen
            size_t size = 16 * 37 + (c.wholeBlocks ? 0 : 9);
            Bytes plain = randomBytes(size);
            std::vector<size_t> steps;
            for (int i = 0; i < 8; ++i) {
                size_t s = random() % 150;
                steps.push_back(c.wholeBlocks ? (s / 16 + 1) * 16 : s + 1);
            }
            if ((c.mode & 0x7F) == AES_MODE_XTS) steps = {};  // XTS takes whole messages
            Bytes portable, portableSplit, back;
            {
                PortableOnly off;
                portable = aesInCalls(params.p, k.k, c.mode, iv, plain, true, {});
                portableSplit = aesInCalls(params.p, k.k, c.mode, iv, plain, true, steps);
            }
            EXPECT_EQ(toHex(portable), toHex(portableSplit));
            PortableOnly on(false);
            Bytes fast = aesInCalls(params.p, k.k, c.mode, iv, plain, true, steps);
            EXPECT_EQ(toHex(portable), toHex(fast));
            EXPECT_EQ(toHex(plain), toHex(aesInCalls(params.p, k.k, c.mode, iv, fast, false, steps)));
            EXPECT_EQ(toHex(portable), toHex(aesInCalls(params.p, k.k, c.mode, iv, plain, true, {})));
        }
    }
}

// The multi-block routines read each batch's input before writing over it.
TEST(AcceleratedTest, AesModesWorkInPlace) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.name);
        AesParamsHolder params(c.mode);
        AesKeyHolder k(params.p, randomBytes(c.doubleKey ? 32 : 16));
        Bytes iv = c.mode == AES_MODE_ECB ? Bytes() : randomBytes(16);
        Bytes plain = randomBytes(16 * 37 + (c.wholeBlocks ? 0 : 9));
        Bytes cipher = aesInCalls(params.p, k.k, c.mode, iv, plain, true, {});
        EXPECT_EQ(toHex(cipher), toHex(aesInCalls(params.p, k.k, c.mode, iv, plain, true, {}, true)));
        EXPECT_EQ(toHex(plain), toHex(aesInCalls(params.p, k.k, c.mode, iv, cipher, false, {}, true)));
    }
}

TEST(AcceleratedTest, AesRefusalsAreTheSame) {
    if (!cpu_HasAesNi()) GTEST_SKIP() << "no AES-NI";
    struct Case {
        uint32_t mode;
        size_t len;
    } cases[] = {{AES_MODE_ECB, 17},
                 {AES_MODE_CBC, 31},
                 {AES_MODE_XTS | (32 << 8), 15},
                 {AES_MODE_XTS | (32 << 8), 40},
                 {AES_MODE_XTS | (32 << 8), 70}};
    for (const Case& c : cases) {
        AesParamsHolder params(c.mode);
        AesKeyHolder k(params.p, randomBytes((c.mode & 0x7F) == AES_MODE_XTS ? 32 : 16));
        Bytes iv = randomBytes(16), in = randomBytes(c.len), out(c.len);
        uint32_t codes[2];
        for (bool portable : {true, false}) {
            PortableOnly sw(portable);
            _kc_Context ctx = nullptr;
            uint32_t ivLen = (c.mode & 0x7F) == AES_MODE_ECB ? 0 : 16;
            ASSERT_EQ(RC_SUCCESS,
                      husw_AESBeginV2(params.p, k.k, c.mode, ivLen, ivLen ? iv.data() : nullptr, &ctx, params.g));
            codes[portable] = husw_AESEncrypt(ctx, uint32_t(c.len), in.data(), out.data(), params.g);
            husw_AESEnd(&ctx, params.g);
        }
        EXPECT_NE(RC_SUCCESS, codes[1]) << c.mode << " " << c.len;
        EXPECT_EQ(codes[1], codes[0]) << c.mode << " " << c.len;
    }
}

TEST(AcceleratedTest, ShaCompressionGivesThePortableState) {
    if (!cpu_HasShaNi()) GTEST_SKIP() << "no SHA-NI";
    for (size_t blocks : {1u, 2u, 7u}) {
        Bytes data = randomBytes(64 * blocks);
        uint32_t s1[2][5], s256[2][8];
        for (int fast = 0; fast < 2; ++fast) {
            PortableOnly sw(fast == 0);
            const uint32_t init1[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
            const uint32_t init256[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
            std::copy(init1, init1 + 5, s1[fast]);
            std::copy(init256, init256 + 8, s256[fast]);
            // half the blocks one by one, the rest in one call
            for (size_t i = 0; i < blocks / 2; ++i) {
                sha1_Compress(data.data() + 64 * i, s1[fast]);
                sha256_Compress(data.data() + 64 * i, s256[fast]);
            }
            sha1_CompressBlocks(data.data() + 64 * (blocks / 2), blocks - blocks / 2, s1[fast]);
            sha256_CompressBlocks(data.data() + 64 * (blocks / 2), blocks - blocks / 2, s256[fast]);
        }
        EXPECT_TRUE(std::equal(s1[0], s1[0] + 5, s1[1])) << blocks;
        EXPECT_TRUE(std::equal(s256[0], s256[0] + 8, s256[1])) << blocks;
    }
}

}  // namespace
}  // namespace pav::crypto::test
