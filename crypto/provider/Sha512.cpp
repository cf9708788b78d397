#include "crypto/provider/Sha.h"
#include "crypto/provider/ShaBytes.h"
#include "crypto/provider/ShaFamily.h"

using namespace pav::crypto::provider;

namespace {

constexpr uint64_t st_k[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};

// Initial values, each 64-bit word as its high then its low 32-bit half.
constexpr uint32_t SHA384_IV[16] = {0xcbbb9d5d, 0xc1059ed8, 0x629a292a, 0x367cd507, 0x9159015a, 0x3070dd17,
                                    0x152fecd8, 0xf70e5939, 0x67332667, 0xffc00b31, 0x8eb44a87, 0x68581511,
                                    0xdb0c2e0d, 0x64f98fa7, 0x47b5481d, 0xbefa4fa4};
constexpr uint32_t SHA512_IV[16] = {0x6a09e667, 0xf3bcc908, 0xbb67ae85, 0x84caa73b, 0x3c6ef372, 0xfe94f82b,
                                    0xa54ff53a, 0x5f1d36f1, 0x510e527f, 0xade682d1, 0x9b05688c, 0x2b3e6c1f,
                                    0x1f83d9ab, 0xfb41bd6b, 0x5be0cd19, 0x137e2179};

struct Sha512Ctx {
    uint32_t tag;
    uint32_t h[16];  // eight 64-bit words, high half first
    uint32_t count[4];
    uint32_t fill;
    uint8_t block[128];
};
static_assert(sizeof(Sha512Ctx) == SHA512_CTX_SIZE, "SHA-512 context layout");

template <uint32_t TAG, uint32_t DIGEST, const uint32_t* IV>
struct Sha512Traits {
    using Ctx = Sha512Ctx;
    static constexpr uint32_t Tag = TAG;
    static constexpr uint32_t DigestLen = DIGEST;
    static constexpr uint32_t BlockLen = 128;

    static void init(Ctx& c) {
        for (int i = 0; i < 16; ++i) c.h[i] = IV[i];
    }
    static void compress(Ctx& c, const uint8_t* block) { compressBlocks(c, block, 1); }
    static void compressBlocks(Ctx& c, const uint8_t* data, size_t n) {
        uint64_t s[8];
        for (int i = 0; i < 8; ++i) s[i] = uint64_t(c.h[2 * i]) << 32 | c.h[2 * i + 1];
        for (; n; --n, data += 128) sha512_Compress(data, s);
        for (int i = 0; i < 8; ++i) {
            c.h[2 * i] = uint32_t(s[i] >> 32);
            c.h[2 * i + 1] = uint32_t(s[i]);
        }
    }
    static void output(const Ctx& c, uint8_t* out) {
        for (int i = 0; i < 16; ++i) store32(out + 4 * i, c.h[i]);
    }
};

using Sha384Traits = Sha512Traits<SHA384_CTX_TAG, 48, SHA384_IV>;
using Sha512OwnTraits = Sha512Traits<SHA512_CTX_TAG, 64, SHA512_IV>;

}  // namespace

namespace {

// One round with the eight working variables renamed instead of moved: only d and h change.
inline void round512(uint64_t a, uint64_t b, uint64_t c, uint64_t& d, uint64_t e, uint64_t f, uint64_t g, uint64_t& h,
                     uint64_t kw) {
    uint64_t t1 = h + (rotr64(e, 14) ^ rotr64(e, 18) ^ rotr64(e, 41)) + (g ^ (e & (f ^ g))) + kw;
    uint64_t t2 = (rotr64(a, 28) ^ rotr64(a, 34) ^ rotr64(a, 39)) + ((a & b) | (c & (a | b)));
    d += t1;
    h = t1 + t2;
}

// The next message word in a window of 16.
inline uint64_t next512(uint64_t* w, int t) {
    uint64_t w15 = w[(t - 15) & 15], w2 = w[(t - 2) & 15];
    uint64_t s0 = rotr64(w15, 1) ^ rotr64(w15, 8) ^ (w15 >> 7);
    uint64_t s1 = rotr64(w2, 19) ^ rotr64(w2, 61) ^ (w2 >> 6);
    return w[t & 15] += s0 + w[(t - 7) & 15] + s1;
}

}  // namespace

void sha512_Compress(const uint8_t* block, uint64_t* state) {
    uint64_t w[16];
    for (int t = 0; t < 16; ++t) w[t] = load64(block + 8 * t);
    uint64_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6],
             h = state[7];
    for (int t = 0; t < 80; t += 8) {
        uint64_t x[8];
        for (int i = 0; i < 8; ++i) x[i] = st_k[t + i] + (t < 16 ? w[t + i] : next512(w, t + i));
        round512(a, b, c, d, e, f, g, h, x[0]);
        round512(h, a, b, c, d, e, f, g, x[1]);
        round512(g, h, a, b, c, d, e, f, x[2]);
        round512(f, g, h, a, b, c, d, e, x[3]);
        round512(e, f, g, h, a, b, c, d, x[4]);
        round512(d, e, f, g, h, a, b, c, x[5]);
        round512(c, d, e, f, g, h, a, b, x[6]);
        round512(b, c, d, e, f, g, h, a, x[7]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

PAV_DEFINE_SHA(SHA384, Sha384Traits)
PAV_DEFINE_SHA(SHA512, Sha512OwnTraits)
