#include "crypto/provider/ModArith.h"

#include "crypto/provider/Memory.h"
#include "crypto/provider/WordBuffer.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

#include <vector>

using pav::crypto::provider::WordBuffer;

namespace {

constexpr uint32_t st_minBits = 128;

size_t blockSize(uint32_t ke) { return sizeof(rsa_ModCtx) + 4 * size_t(ke) * sizeof(uint32_t); }

uint32_t bitLength(uint32_t n, const uint32_t* a) {
    uint32_t top;
    return z_bitLength(n, a, &top);
}

// r (k words) = x (n words) mod m, m of exactly k significant words (Knuth's algorithm D).
void remainder(uint32_t n, const uint32_t* x, uint32_t k, const uint32_t* m, uint32_t* r) {
    if (n < k || (n == k && z_compare(k, x, m) < 0)) {
        z_setToZero(k, r);
        z_copy(n < k ? n : k, x, r);
        return;
    }
    if (k == 1) {
        uint64_t rem = 0;
        for (uint32_t i = n; i-- > 0;) rem = ((rem << 32) | x[i]) % m[0];
        r[0] = uint32_t(rem);
        return;
    }
    const uint64_t b = uint64_t(1) << 32;
    const int s = __builtin_clz(m[k - 1]);
    WordBuffer v(k), u(n + 1);
    for (uint32_t i = k - 1; i > 0; --i) v[i] = (m[i] << s) | (s ? uint32_t(uint64_t(m[i - 1]) >> (32 - s)) : 0);
    v[0] = m[0] << s;
    u[n] = s ? uint32_t(uint64_t(x[n - 1]) >> (32 - s)) : 0;
    for (uint32_t i = n - 1; i > 0; --i) u[i] = (x[i] << s) | (s ? uint32_t(uint64_t(x[i - 1]) >> (32 - s)) : 0);
    u[0] = x[0] << s;

    for (int64_t j = int64_t(n) - k; j >= 0; --j) {
        uint64_t num = (uint64_t(u[j + k]) << 32) | u[j + k - 1];
        uint64_t qhat = num / v[k - 1];
        uint64_t rhat = num - qhat * v[k - 1];
        while (qhat >= b || qhat * v[k - 2] > ((rhat << 32) | u[j + k - 2])) {
            --qhat;
            rhat += v[k - 1];
            if (rhat >= b) break;
        }
        int64_t borrow = 0, t;
        for (uint32_t i = 0; i < k; ++i) {
            uint64_t p = qhat * v[i];
            t = int64_t(u[i + j]) - borrow - int64_t(p & 0xFFFFFFFF);
            u[i + j] = uint32_t(t);
            borrow = int64_t(p >> 32) - (t >> 32);
        }
        t = int64_t(u[j + k]) - borrow;
        u[j + k] = uint32_t(t);
        if (t < 0) {
            uint64_t carry = 0;
            for (uint32_t i = 0; i < k; ++i) {
                uint64_t sum = uint64_t(u[i + j]) + v[i] + carry;
                u[i + j] = uint32_t(sum);
                carry = sum >> 32;
            }
            u[j + k] += uint32_t(carry);
        }
    }
    for (uint32_t i = 0; i < k; ++i) r[i] = (u[i] >> s) | (s ? uint32_t(uint64_t(u[i + 1]) << (32 - s)) : 0);
}

}  // namespace

// Computed as (words of all ones mod m) + 1.
void rsa_PowerOfTwoMod(const rsa_ModCtx* c, uint32_t words, uint32_t* out) {
    std::vector<uint32_t> ones(words, 0xFFFFFFFF);
    z_setToZero(c->ke, out);
    remainder(words, ones.data(), c->k, c->m, out);
    z_increment(c->ke, out);
    if (z_compare(c->ke, out, c->m) == 0) z_setToZero(c->ke, out);
}

namespace {

uint32_t build(uint32_t bits, const uint32_t* m, bool montgomery, rsa_ModCtx** ctxOut, _kc_GlobalCtx g) {
    if (!ctxOut) return RC_PARAMS_OUT_MISSING;
    *ctxOut = nullptr;
    if (bits < st_minBits || !m) return RC_LENGTH_INVALID;
    uint32_t words = (bits + 31) / 32;
    uint32_t actual = bitLength(words, m);
    if (actual < st_minBits) return RC_LENGTH_INVALID;
    if (montgomery && (m[0] & 1) == 0) return RC_MODULUS_EVEN;
    uint32_t k = (actual + 31) / 32;
    uint32_t ke = (k + 1) & ~1u;
    auto* c = static_cast<rsa_ModCtx*>(husw_MemAllocZero(blockSize(ke), g));
    if (!c) return RC_NO_MEMORY;
    auto* words4 = reinterpret_cast<uint32_t*>(c + 1);
    c->tag = RSA_MOD_CTX_TAG;
    c->k = k;
    c->bits = actual;
    c->ke = ke;
    c->m = words4;
    c->w = words4 + ke;
    z_copy(k, m, c->m);
    c->mult = z_multSelect(ke);
    c->square = z_squareSelect(ke);
    rsa_PowerOfTwoMod(c, k + 1, c->w);
    if (montgomery) {
        c->minv = words4 + 2 * ke;
        c->r2 = words4 + 3 * ke;
        std::vector<uint32_t> scratch(2 * ke + 1);
        uint32_t rc = z_inverseMod2k(c->m, 32 * ke, scratch.data(), c->minv, g);
        if (rc != RC_SUCCESS) {
            husw_MemWipeFree(c, blockSize(ke), g);
            return rc;
        }
        z_negate(ke, c->minv);
        rsa_PowerOfTwoMod(c, 2 * ke, c->r2);
    }
    if (g && g->modArith.ctxCreated) {
        uint32_t rc = g->modArith.ctxCreated(c, g);
        if (rc != RC_SUCCESS) {
            rsa_ModCtxDestroy(&c, g);
            return rc;
        }
    }
    *ctxOut = c;
    return RC_SUCCESS;
}

}  // namespace

uint32_t rsa_ModCtxCreate(uint32_t bits, const uint32_t* m, rsa_ModCtx** ctxOut, _kc_GlobalCtx g) {
    return build(bits, m, false, ctxOut, g);
}

uint32_t rsa_MontCtxCreate(uint32_t bits, const uint32_t* m, rsa_ModCtx** ctxOut, _kc_GlobalCtx g) {
    return build(bits, m, true, ctxOut, g);
}

uint32_t rsa_ModCtxDestroy(rsa_ModCtx** ctxInOut, _kc_GlobalCtx g) {
    if (!ctxInOut || !*ctxInOut) return RC_PARAMS_MISSING;
    rsa_ModCtx* c = *ctxInOut;
    if (c->platform && g && g->modArith.ctxDestroyed) g->modArith.ctxDestroyed(c, g);
    husw_MemWipeFree(c, blockSize(c->ke), g);
    *ctxInOut = nullptr;
    return RC_SUCCESS;
}

uint32_t rsa_ModReduce(const rsa_ModCtx* c, uint32_t n, uint32_t* x, uint32_t*, _kc_GlobalCtx) {
    if (c->k == 1 && n > 2) return RC_LENGTH_INVALID;
    WordBuffer r(c->k);
    remainder(n, x, c->k, c->m, r.get());
    z_setToZero(n, x);
    z_copy(n < c->k ? n : c->k, r.get(), x);
    return RC_SUCCESS;
}

uint32_t rsa_ModReduceLong(const rsa_ModCtx* c, uint32_t n, uint32_t* x, uint32_t* scratch, _kc_GlobalCtx g) {
    // fold the words above k + 1 down with W = 2^(32(k+1)) mod m: x = low + top * W * 2^(32 (i - k - 1))
    for (uint32_t i = n; i-- > c->k + 1;) {
        uint32_t top = x[i];
        if (!top) continue;
        x[i] = 0;
        uint32_t at = i - (c->k + 1);
        uint32_t carry = z_multAddWord(c->k, c->w, top, x + at);
        if (carry) z_incrementFrom(at + c->k + 1, n, x);
        // a carry may have refilled a word at or above i; walk again from the top
        if (!z_isZero(n - i, x + i)) i = n;
    }
    return rsa_ModReduce(c, n, x, scratch, g);
}

uint32_t rsa_ModReduceLongDispatch(const rsa_ModCtx* c, uint32_t n, uint32_t* x, uint32_t* scratch, _kc_GlobalCtx g) {
    if (g && g->modArith.reduceLong) return g->modArith.reduceLong(c, n, x, scratch, g);
    return rsa_ModReduceLong(c, n, x, scratch, g);
}

uint32_t rsa_ModMult(const rsa_ModCtx* c, const uint32_t* a, const uint32_t* b, uint32_t* out, uint32_t* scratch,
                     _kc_GlobalCtx g) {
    WordBuffer t(2 * c->ke);
    c->mult(c->ke, a, b, 2 * c->ke, t.get());
    uint32_t rc = rsa_ModReduceLongDispatch(c, 2 * c->ke, t.get(), scratch, g);
    if (rc == RC_SUCCESS) z_copy(c->ke, t.get(), out);
    return rc;
}

uint32_t rsa_ModSquare(const rsa_ModCtx* c, const uint32_t* a, uint32_t* out, uint32_t* scratch, _kc_GlobalCtx g) {
    WordBuffer t(2 * c->ke);
    c->square(c->ke, a, 2 * c->ke, t.get());
    uint32_t rc = rsa_ModReduceLongDispatch(c, 2 * c->ke, t.get(), scratch, g);
    if (rc == RC_SUCCESS) z_copy(c->ke, t.get(), out);
    return rc;
}

uint32_t rsa_ModMultDispatch(const rsa_ModCtx* c, const uint32_t* a, const uint32_t* b, uint32_t* out,
                             uint32_t* scratch, _kc_GlobalCtx g) {
    if (g && g->modArith.modMult) return g->modArith.modMult(c, a, b, out, scratch, g);
    return rsa_ModMult(c, a, b, out, scratch, g);
}

namespace {

// out = t R^-1 mod m for t (2 ke + 1 words, the top one 0) below m R, word by word.
void montReduce(const rsa_ModCtx* c, uint32_t* t, uint32_t* out) {
    const uint32_t ke = c->ke;
    const uint32_t minv0 = c->minv[0];
    for (uint32_t i = 0; i < ke; ++i) {
        uint32_t q = t[i] * minv0;
        if (z_multAddWord(ke, c->m, q, &t[i])) z_incrementFrom(i + ke + 1, 2 * ke + 1, t);
    }
    // result in t[ke .. 2ke], below 2m
    uint32_t* r = &t[ke];
    if (r[ke] || z_compare(ke, r, c->m) >= 0) z_subDiffSize(ke, r, ke, c->m, r);
    z_copy(ke, r, out);
}

}  // namespace

void rsa_MontMult(const rsa_ModCtx* c, const uint32_t* a, const uint32_t* b, uint32_t* out, uint32_t*) {
    WordBuffer t(2 * c->ke + 1);
    c->mult(c->ke, a, b, 2 * c->ke, t.get());
    montReduce(c, t.get(), out);
}

void rsa_MontSquare(const rsa_ModCtx* c, const uint32_t* a, uint32_t* out, uint32_t*) {
    WordBuffer t(2 * c->ke + 1);
    c->square(c->ke, a, 2 * c->ke, t.get());
    montReduce(c, t.get(), out);
}

uint32_t rsa_MontMultDispatch(const rsa_ModCtx* c, const uint32_t* a, const uint32_t* b, uint32_t* out,
                              uint32_t* scratch, _kc_GlobalCtx g) {
    if (g && g->modArith.modMult) return g->modArith.modMult(c, a, b, out, scratch, g);
    rsa_MontMult(c, a, b, out, scratch);
    return RC_SUCCESS;
}
