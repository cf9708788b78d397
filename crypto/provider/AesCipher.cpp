#include "crypto/provider/AesCipher.h"

#include "crypto/provider/AesNi.h"
#include "crypto/provider/CpuFeatures.h"

#include "platform/sectk/resultCodes.h"

#include <array>

namespace {

constexpr uint8_t mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return r;
}

constexpr uint8_t rotl8(uint8_t x, int s) { return static_cast<uint8_t>((x << s) | (x >> (8 - s))); }

// Walks the multiplicative group with generator 3 (p) and its inverse (q), so each p meets its inverse.
constexpr std::array<uint8_t, 256> makeSbox() {
    std::array<uint8_t, 256> s{};
    uint8_t p = 1, q = 1;
    do {
        p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
        q = static_cast<uint8_t>(q ^ (q << 1));
        q = static_cast<uint8_t>(q ^ (q << 2));
        q = static_cast<uint8_t>(q ^ (q << 4));
        if (q & 0x80) q ^= 0x09;
        s[p] = static_cast<uint8_t>(q ^ rotl8(q, 1) ^ rotl8(q, 2) ^ rotl8(q, 3) ^ rotl8(q, 4) ^ 0x63);
    } while (p != 1);
    s[0] = 0x63;
    return s;
}

constexpr std::array<uint8_t, 256> kSbox = makeSbox();

constexpr std::array<uint8_t, 256> makeInvSbox() {
    std::array<uint8_t, 256> s{};
    for (int x = 0; x < 256; ++x) s[kSbox[x]] = static_cast<uint8_t>(x);
    return s;
}

constexpr std::array<uint8_t, 256> kInvSbox = makeInvSbox();

constexpr uint32_t column(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | d;
}

constexpr std::array<uint32_t, 256> makeEnc0() {
    std::array<uint32_t, 256> t{};
    for (int x = 0; x < 256; ++x) {
        uint8_t s = kSbox[x];
        t[x] = column(mul(s, 2), s, s, mul(s, 3));
    }
    return t;
}

constexpr std::array<uint32_t, 256> makeDec0() {
    std::array<uint32_t, 256> t{};
    for (int x = 0; x < 256; ++x) {
        uint8_t s = kInvSbox[x];
        t[x] = column(mul(s, 14), mul(s, 9), mul(s, 13), mul(s, 11));
    }
    return t;
}

constexpr std::array<uint32_t, 256> kEnc0 = makeEnc0();
constexpr std::array<uint32_t, 256> kDec0 = makeDec0();

constexpr uint32_t kRcon[10] = {0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x10000000,
                                0x20000000, 0x40000000, 0x80000000, 0x1B000000, 0x36000000};

inline uint32_t ror(uint32_t x, int s) { return (x >> s) | (x << (32 - s)); }

inline uint32_t load(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline void store(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

inline uint32_t subWord(uint32_t w) {
    return column(kSbox[w >> 24], kSbox[(w >> 16) & 0xFF], kSbox[(w >> 8) & 0xFF], kSbox[w & 0xFF]);
}

// One inner round: the column table and its rotations stand for SubBytes, ShiftRows and MixColumns.
// The inverse cipher differs only in its table and in the way ShiftRows turns the rows.
template <bool Inverse>
inline void cipherRound(const uint32_t* t, const uint32_t* rk, uint32_t* s) {
    const uint32_t* e = Inverse ? aes_Dec0 : aes_Enc0;
    constexpr int k = Inverse ? 3 : 1;
    for (int i = 0; i < 4; ++i)
        s[i] = e[t[i] >> 24] ^ ror(e[(t[(i + k) & 3] >> 16) & 0xFF], 8) ^ ror(e[(t[(i + 2) & 3] >> 8) & 0xFF], 16) ^
               ror(e[t[(i + 4 - k) & 3] & 0xFF], 24) ^ rk[i];
}

}  // namespace

const uint8_t aes_Enc4[256] = {
#define X(i) kSbox[i]
#include "crypto/provider/AesTableIndex.inc"
#undef X
};
const uint8_t aes_Dec4[256] = {
#define X(i) kInvSbox[i]
#include "crypto/provider/AesTableIndex.inc"
#undef X
};
const uint32_t aes_Enc0[256] = {
#define X(i) kEnc0[i]
#include "crypto/provider/AesTableIndex.inc"
#undef X
};
const uint32_t aes_Dec0[256] = {
#define X(i) kDec0[i]
#include "crypto/provider/AesTableIndex.inc"
#undef X
};

uint32_t aes_Rounds(uint32_t bits) {
    switch (bits) {
    case 128: return 10;
    case 192: return 12;
    case 256: return 14;
    default: return 0;
    }
}

uint32_t aes_ExpandKey(const uint8_t* key, uint32_t bits, uint32_t* w) {
    uint32_t rounds = aes_Rounds(bits);
    if (rounds == 0) return RC_KEY_LENGTH_UNSUPPORTED;
    uint32_t nk = bits / 32;
    uint32_t total = 4 * (rounds + 1);
    for (uint32_t i = 0; i < nk; ++i) w[i] = load(key + 4 * i);
    for (uint32_t i = nk; i < total; ++i) {
        uint32_t t = w[i - 1];
        if (i % nk == 0) {
            t = subWord((t << 8) | (t >> 24)) ^ kRcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            t = subWord(t);
        }
        w[i] = w[i - nk] ^ t;
    }
    return RC_SUCCESS;
}

void aes_InvertSchedule(uint32_t* w, uint32_t rounds) {
    for (uint32_t i = 0, j = 4 * rounds; i < j; i += 4, j -= 4) {
        for (int c = 0; c < 4; ++c) {
            uint32_t t = w[i + c];
            w[i + c] = w[j + c];
            w[j + c] = t;
        }
    }
    // InvMixColumns on the inner round keys: S-box then the inverse column table cancel out.
    for (uint32_t i = 4; i < 4 * rounds; ++i) {
        uint32_t v = w[i];
        w[i] = aes_Dec0[kSbox[v >> 24]] ^ ror(aes_Dec0[kSbox[(v >> 16) & 0xFF]], 8) ^
               ror(aes_Dec0[kSbox[(v >> 8) & 0xFF]], 16) ^ ror(aes_Dec0[kSbox[v & 0xFF]], 24);
    }
}

namespace {

template <bool Inverse>
uint32_t cryptBlock(const void* keyRecord, const uint8_t* in, uint8_t* out) {
    const AesBlockKey* k = static_cast<const AesBlockKey*>(keyRecord);
    const uint32_t* rk = k->schedule;
    uint32_t s[4], t[4];
    for (int i = 0; i < 4; ++i) s[i] = load(in + 4 * i) ^ rk[i];
    // Two rounds per pass; the last pass stops before the final round.
    for (uint32_t r = k->rounds / 2;;) {
        cipherRound<Inverse>(s, rk + 4, t);
        rk += 8;
        if (--r == 0) break;
        cipherRound<Inverse>(t, rk, s);
    }
    const uint8_t* sb = Inverse ? aes_Dec4 : aes_Enc4;
    constexpr int shift = Inverse ? 3 : 1;
    for (int i = 0; i < 4; ++i) {
        uint32_t v = column(sb[t[i] >> 24], sb[(t[(i + shift) & 3] >> 16) & 0xFF], sb[(t[(i + 2) & 3] >> 8) & 0xFF],
                            sb[t[(i + 4 - shift) & 3] & 0xFF]) ^
                     rk[i];
        store(out + 4 * i, v);
    }
    return RC_SUCCESS;
}

}  // namespace

// The tables stay for processors without AES-NI; with it no lookup depends on the key or data.
uint32_t AESBlockEncrypt(const void* keyRecord, const uint8_t* in, uint8_t* out) {
    if (cpu_UseAesNi()) {
        const AesBlockKey* k = static_cast<const AesBlockKey*>(keyRecord);
        aesni_EncryptBlock(k->schedule, k->rounds, in, out);
        return RC_SUCCESS;
    }
    return cryptBlock<false>(keyRecord, in, out);
}

uint32_t AESBlockDecrypt(const void* keyRecord, const uint8_t* in, uint8_t* out) {
    if (cpu_UseAesNi()) {
        const AesBlockKey* k = static_cast<const AesBlockKey*>(keyRecord);
        aesni_DecryptBlock(k->schedule, k->rounds, in, out);
        return RC_SUCCESS;
    }
    return cryptBlock<true>(keyRecord, in, out);
}
