#include "crypto/provider/CpuFeatures.h"
#include "crypto/provider/Sha.h"
#include "crypto/provider/ShaBytes.h"
#include "crypto/provider/ShaFamily.h"
#include "crypto/provider/ShaNi.h"

using namespace pav::crypto::provider;

namespace {

constexpr uint32_t st_k[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr uint32_t st_sha224Iv[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                     0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
constexpr uint32_t st_sha256Iv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

struct Sha256Ctx {
    uint32_t tag;
    uint32_t h[8];
    uint32_t count[2];
    uint32_t fill;
    uint8_t block[64];
};
static_assert(sizeof(Sha256Ctx) == SHA256_CTX_SIZE, "SHA-256 context layout");

template <uint32_t TAG, uint32_t DIGEST, const uint32_t* IV>
struct Sha256Traits {
    using Ctx = Sha256Ctx;
    static constexpr uint32_t Tag = TAG;
    static constexpr uint32_t DigestLen = DIGEST;
    static constexpr uint32_t BlockLen = 64;

    static void init(Ctx& c) {
        for (int i = 0; i < 8; ++i) c.h[i] = IV[i];
    }
    static void compress(Ctx& c, const uint8_t* block) { sha256_Compress(block, c.h); }
    static void compressBlocks(Ctx& c, const uint8_t* data, size_t n) { sha256_CompressBlocks(data, n, c.h); }
    static void output(const Ctx& c, uint8_t* out) {
        for (int i = 0; i < 8; ++i) store32(out + 4 * i, c.h[i]);
    }
};

using Sha224Traits = Sha256Traits<SHA224_CTX_TAG, 28, st_sha224Iv>;
using Sha256OwnTraits = Sha256Traits<SHA256_CTX_TAG, 32, st_sha256Iv>;

}  // namespace

void sha256_CompressBlocks(const uint8_t* data, size_t blocks, uint32_t* state) {
    if (cpu_UseShaNi()) {
        shani_Sha256Blocks(state, data, blocks);
        return;
    }
    for (; blocks; --blocks, data += 64) sha256_Compress(data, state);
}

void sha256_Compress(const uint8_t* block, uint32_t* state) {
    if (cpu_UseShaNi()) {
        shani_Sha256Blocks(state, block, 1);
        return;
    }
    uint32_t w[64];
    for (int t = 0; t < 16; ++t) w[t] = load32(block + 4 * t);
    for (int t = 16; t < 64; ++t) {
        uint32_t s0 = rotr32(w[t - 15], 7) ^ rotr32(w[t - 15], 18) ^ (w[t - 15] >> 3);
        uint32_t s1 = rotr32(w[t - 2], 17) ^ rotr32(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t v[8];
    for (int i = 0; i < 8; ++i) v[i] = state[i];
    for (int t = 0; t < 64; ++t) {
        uint32_t e = v[4], a = v[0];
        uint32_t t1 =
            v[7] + (rotr32(e, 6) ^ rotr32(e, 11) ^ rotr32(e, 25)) + ((e & v[5]) ^ (~e & v[6])) + st_k[t] + w[t];
        uint32_t t2 = (rotr32(a, 2) ^ rotr32(a, 13) ^ rotr32(a, 22)) + ((a & v[1]) ^ (a & v[2]) ^ (v[1] & v[2]));
        v[7] = v[6];
        v[6] = v[5];
        v[5] = v[4];
        v[4] = v[3] + t1;
        v[3] = v[2];
        v[2] = v[1];
        v[1] = v[0];
        v[0] = t1 + t2;
    }
    for (int i = 0; i < 8; ++i) state[i] += v[i];
}

PAV_DEFINE_SHA(SHA224, Sha224Traits)
PAV_DEFINE_SHA(SHA256, Sha256OwnTraits)
