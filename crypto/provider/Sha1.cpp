#include "crypto/provider/CpuFeatures.h"
#include "crypto/provider/Sha.h"
#include "crypto/provider/ShaBytes.h"
#include "crypto/provider/ShaFamily.h"
#include "crypto/provider/ShaNi.h"

using namespace pav::crypto::provider;

void sha1_CompressBlocks(const uint8_t* data, size_t blocks, uint32_t* state) {
    if (cpu_UseShaNi()) {
        shani_Sha1Blocks(state, data, blocks);
        return;
    }
    for (; blocks; --blocks, data += 64) sha1_Compress(data, state);
}

void sha1_Compress(const uint8_t* block, uint32_t* state) {
    if (cpu_UseShaNi()) {
        shani_Sha1Blocks(state, block, 1);
        return;
    }
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) w[t] = load32(block + 4 * t);
    for (int t = 16; t < 80; ++t) w[t] = rotl32(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t temp = rotl32(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = rotl32(b, 30);
        b = a;
        a = temp;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

namespace {

struct Sha1Traits {
    struct Ctx {
        uint32_t tag;
        uint32_t h[5];
        uint32_t count[2];
        uint32_t fill;
        uint8_t block[64];
    };
    static constexpr uint32_t Tag = SHA1_CTX_TAG;
    static constexpr uint32_t DigestLen = 20;
    static constexpr uint32_t BlockLen = 64;

    static void init(Ctx& c) {
        c.h[0] = 0x67452301;
        c.h[1] = 0xEFCDAB89;
        c.h[2] = 0x98BADCFE;
        c.h[3] = 0x10325476;
        c.h[4] = 0xC3D2E1F0;
    }
    static void compress(Ctx& c, const uint8_t* block) { sha1_Compress(block, c.h); }
    static void compressBlocks(Ctx& c, const uint8_t* data, size_t n) { sha1_CompressBlocks(data, n, c.h); }
    static void output(const Ctx& c, uint8_t* out) {
        for (int i = 0; i < 5; ++i) store32(out + 4 * i, c.h[i]);
    }
};
static_assert(sizeof(Sha1Traits::Ctx) == SHA1_CTX_SIZE, "SHA-1 context layout");

}  // namespace

PAV_DEFINE_SHA(SHA1, Sha1Traits)
