// Prime search of the RSA key generation: small-prime sieve, probable-prime test, prime pair.
#include "crypto/provider/ModArith.h"
#include "crypto/provider/RsaWork.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/resultCodes.h"

using pav::crypto::provider::bitLength;
using pav::crypto::provider::ModCtxHolder;
using pav::crypto::provider::WipedBytes;
using pav::crypto::provider::WipedWords;

namespace {

constexpr uint32_t kSievePositions = 2496;
constexpr uint32_t kSieveWords = kSievePositions / 32;
constexpr uint32_t kAttempts = 20;
constexpr uint32_t kDraws = 20;

struct SmallPrimes {
    uint32_t values[PRM_SMALL_PRIMES];
    SmallPrimes() {
        uint32_t count = 0;
        for (uint32_t c = 2; count < PRM_SMALL_PRIMES; ++c) {
            bool prime = true;
            for (uint32_t i = 0; i < count && values[i] * values[i] <= c; ++i) {
                if (c % values[i] == 0) {
                    prime = false;
                    break;
                }
            }
            if (prime) values[count++] = c;
        }
    }
};

uint32_t randomWords(const RsaParams* params, uint32_t bytes, uint32_t words, uint32_t* out, _kc_GlobalCtx g) {
    WipedBytes buf(bytes);
    if (uint32_t rc = hu_RngGetBytes(params->rng, bytes, buf.data(), g)) return rc;
    return z_ConvertFromOS(bytes, buf.data(), words, out);
}

// Searches the sieve window above `cand` (odd, `words` words) for a probable prime p with p - 1
// coprime to e; on success cand holds it.
uint32_t searchWindow(const RsaParams* params, uint32_t words, uint32_t* cand, uint32_t eWords, const uint32_t* e,
                      bool* found, _kc_GlobalCtx g) {
    *found = false;
    uint32_t table[kSieveWords] = {};
    const uint32_t* primes = prm_SmallPrimesTable();
    for (uint32_t i = 1; i < PRM_SMALL_PRIMES; ++i) {
        uint32_t residue = 0;
        rsa_ResidueByWord(words, cand, primes[i], &residue, nullptr);
        rsa_SieveMark(kSievePositions, table, residue, primes[i]);
    }
    WipedWords base(words), minusOne(words);
    z_copy(words, cand, base.data());
    uint32_t position = 0;
    while (rsa_SieveNext(kSievePositions, table, &position) != 0) {
        z_yield(params->yield);
        z_copy(words, base.data(), cand);
        uint32_t offset = position;
        z_addDiffSize(words, cand, 1, &offset, cand);
        z_copy(words, cand, minusOne.data());
        z_decrement(words, minusOne.data());
        uint32_t rc = rsa_Gcd(words, minusOne.data(), eWords, e, 0, nullptr, params->yield, g);
        if (rc == RC_OUTPUT_TOO_SMALL) continue;  // e shares a factor with cand - 1
        if (rc != RC_SUCCESS) return rc;
        int prime = 0;
        if ((rc = rsa_ProbablePrime(params, words, cand, &prime, g)) != RC_SUCCESS) return rc;
        if (prime) {
            *found = true;
            return RC_SUCCESS;
        }
    }
    return RC_SUCCESS;
}

// A random odd number of exactly `bits` bits in `words` words.
uint32_t drawCandidate(const RsaParams* params, uint32_t bits, uint32_t words, uint32_t* out, _kc_GlobalCtx g) {
    if (uint32_t rc = randomWords(params, (bits + 7) / 8, words, out, g)) return rc;
    z_setBitLength((bits + 31) / 32, bits, out);
    out[0] |= 1;
    // an all-ones second word would let the search's additions carry into the top bits
    if ((bits + 31) / 32 > 1 && out[1] == 0xFFFFFFFF) out[1] = 0xFFFFFFFE;
    return RC_SUCCESS;
}

}  // namespace

const uint32_t* prm_SmallPrimesTable() {
    static const SmallPrimes st_primes;
    return st_primes.values;
}

void z_fillDoubling(uint32_t words, uint32_t* out, uint32_t* state) {
    uint32_t s = *state ? *state : 0xFFFFFFFF;
    for (uint32_t i = 0; i < words; ++i) {
        uint32_t high = s >> 31;
        s <<= 1;
        if (high) s ^= 0xC5;
        out[i] = s;
    }
    *state = s;
}

void rsa_SieveMark(uint32_t positions, uint32_t* table, uint32_t offset, uint32_t step) {
    for (uint32_t x = offset ? step - offset : 0; x < 2 * positions; x += step) {
        if (x % 2 == 0) table[x / 64] |= 1u << ((x / 2) % 32);
    }
}

uint32_t rsa_SieveNext(uint32_t positions, uint32_t* table, uint32_t* position) {
    uint32_t i = *position / 2;
    if (*position == 0) table[0] |= 1;
    for (uint32_t j = i + 1; j < positions; ++j) {
        if (j % 32 == 0 && table[j / 32] == 0xFFFFFFFF) {
            j += 31;
            continue;
        }
        if (!((table[j / 32] >> (j % 32)) & 1)) {
            table[j / 32] |= 1u << (j % 32);
            uint32_t distance = 2 * (j - i);
            *position += distance;
            return distance;
        }
    }
    return 0;
}

uint32_t rsa_MillerRabinRounds(uint32_t bits) {
    static const uint32_t kRounds[] = {27, 18, 15, 12, 9, 8, 7, 6, 6, 5, 5, 4, 4, 4, 4};
    if (bits >= 850) return 3;
    uint32_t index = bits / 50;
    return index < 2 ? kRounds[0] : kRounds[index - 2];
}

uint32_t rsa_ProbablePrime(const RsaParams* params, uint32_t words, const uint32_t* w, int* isPrime, _kc_GlobalCtx g) {
    *isPrime = 0;
    uint32_t bits = bitLength(words, w);
    ModCtxHolder mont(g);
    if (uint32_t rc = rsa_MontCtxCreate(bits, w, &mont.ctx, g)) return rc;
    const uint32_t ke = mont.ctx->ke;
    WipedWords wm1(ke), y(ke), r(ke), a(ke);
    z_copy(words < ke ? words : ke, w, wm1.data());
    z_decrement(ke, wm1.data());

    if (uint32_t rc = rsa_ModExp2(mont.ctx, ke, wm1.data(), y.data(), params->yield, g)) return rc;
    if (!z_isOne(ke, y.data())) return RC_SUCCESS;

    uint32_t s = 0;
    z_copy(ke, wm1.data(), r.data());
    while ((r[s / 32] >> (s % 32) & 1) == 0) ++s;
    for (uint32_t shift = s; shift > 0;) {
        uint32_t step = shift > 31 ? 31 : shift;
        z_shiftRight(ke, step, r.data());
        shift -= step;
    }

    uint32_t baseState = 0x5A5A5A5Au;
    for (uint32_t round = rsa_MillerRabinRounds(bits); round > 0; --round) {
        z_yield(params->yield);
        // params without a generator (keys set from components) draw fixed pseudo-random bases
        if (!params->rng)
            z_fillDoubling(ke, a.data(), &baseState);
        else if (uint32_t rc = randomWords(params, words * 4, ke, a.data(), g))
            return rc;
        if (uint32_t rc = rsa_ModExpDispatch(mont.ctx, ke, a.data(), ke, r.data(), y.data(), params->yield, g))
            return rc;
        if (z_isOne(ke, y.data()) || rsa_IsMinusOne(ke, y.data(), mont.ctx->m)) continue;
        bool passed = false;
        for (uint32_t j = 1; j < s && !passed; ++j) {
            if (uint32_t rc = rsa_ModSquare(mont.ctx, y.data(), y.data(), nullptr, g)) return rc;
            if (z_isOne(ke, y.data())) return RC_SUCCESS;
            passed = rsa_IsMinusOne(ke, y.data(), mont.ctx->m);
        }
        if (!passed) return RC_SUCCESS;
    }
    *isPrime = 1;
    return RC_SUCCESS;
}

uint32_t rsa_GeneratePrimes(const RsaParams* params, uint32_t bits, uint32_t eWords, const uint32_t* e, uint32_t pWords,
                            uint32_t* p, uint32_t qWords, uint32_t* q, uint32_t nWords, uint32_t* n, _kc_GlobalCtx g) {
    const uint32_t qBits = bits / 2, pBits = bits - qBits;
    if (bits < 128) return RC_LENGTH_INVALID;
    if (pWords < (pBits + 31) / 32 || qWords < (qBits + 31) / 32 || nWords < (bits + 31) / 32)
        return RC_OUTPUT_TOO_SMALL;
    for (uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
        bool drawn = false;
        for (uint32_t draw = 0; draw < kDraws && !drawn; ++draw) {
            z_yield(params->yield);
            uint32_t rc = drawCandidate(params, qBits, qWords, q, g);
            if (rc == RC_SUCCESS) rc = drawCandidate(params, pBits, pWords, p, g);
            if (rc != RC_SUCCESS) return rc;
            z_multPartial(pWords, p, qWords, q, nWords, n);
            drawn = bitLength(nWords, n) == bits;
        }
        if (!drawn) return RC_PRIME_NOT_FOUND;
        bool found = false;
        if (uint32_t rc = searchWindow(params, qWords, q, eWords, e, &found, g)) return rc;
        if (!found) continue;
        if (uint32_t rc = searchWindow(params, pWords, p, eWords, e, &found, g)) return rc;
        if (!found) continue;
        z_multPartial(pWords, p, qWords, q, nWords, n);
        // the search moved both primes up a little; the product must still have exactly `bits` bits
        if (bitLength(nWords, n) != bits) continue;
        uint32_t w = pWords > qWords ? pWords : qWords;
        WipedWords pp(w), qq(w);
        z_copy(pWords, p, pp.data());
        z_copy(qWords, q, qq.data());
        if (z_compare(w, pp.data(), qq.data()) < 0) {
            z_copy(pWords, qq.data(), p);
            z_copy(qWords, pp.data(), q);
        }
        return RC_SUCCESS;
    }
    return RC_PRIME_NOT_FOUND;
}
