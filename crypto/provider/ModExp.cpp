#include "crypto/provider/ModArith.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

#include <vector>

namespace {

using Words = std::vector<uint32_t>;

uint32_t bitLength(uint32_t n, const uint32_t* a)
{
    uint32_t top;
    return z_bitLength(n, a, &top);
}

int bitAt(const uint32_t* a, uint32_t i)
{
    return (a[i / 32] >> (i % 32)) & 1;
}

// a (n words) reduced modulo m into ke words.
uint32_t reduceInto(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, Words& out, _kc_GlobalCtx g)
{
    Words t(n > c->ke ? n : c->ke, 0);
    z_copy(n, a, t.data());
    uint32_t rc = rsa_ModReduceLongDispatch(c, uint32_t(t.size()), t.data(), nullptr, g);
    out.assign(t.begin(), t.begin() + c->ke);
    return rc;
}

}  // namespace

uint32_t rsa_ModExpWord(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, uint32_t e, uint32_t* out,
                        _kc_GlobalCtx g)
{
    const uint32_t ke = c->ke;
    if (e == 0) {
        z_setToOne(ke, out);
        return RC_SUCCESS;
    }
    Words base;
    uint32_t rc = reduceInto(c, n, a, base, g);
    Words r(base);
    for (int i = 30 - __builtin_clz(e) + 1; rc == RC_SUCCESS && i-- > 0;) {
        rc = rsa_ModSquare(c, r.data(), r.data(), nullptr, g);
        if (rc == RC_SUCCESS && ((e >> i) & 1))
            rc = rsa_ModMultDispatch(c, r.data(), base.data(), r.data(), nullptr, g);
    }
    if (rc == RC_SUCCESS)
        z_copy(ke, r.data(), out);
    return rc;
}

uint32_t rsa_ModExp(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, uint32_t eWords, const uint32_t* e,
                    uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx g)
{
    if (!c->minv)
        return RC_PARAMS_INVALID;
    const uint32_t ke = c->ke;
    uint32_t eBits = bitLength(eWords, e);
    if (eBits <= 32)
        return rsa_ModExpWord(c, n, a, eWords ? e[0] : 0, out, g);

    // x = a R mod m
    Words x;
    uint32_t rc = reduceInto(c, n, a, x, g);
    if (rc != RC_SUCCESS)
        return rc;
    rsa_MontMult(c, x.data(), c->r2, x.data(), nullptr);

    // table of x^8 .. x^15
    std::vector<Words> table(8, Words(ke));
    rsa_MontSquare(c, x.data(), table[0].data(), nullptr);
    rsa_MontSquare(c, table[0].data(), table[0].data(), nullptr);
    rsa_MontSquare(c, table[0].data(), table[0].data(), nullptr);
    z_yield(yield);
    for (int j = 1; j < 8; ++j) {
        rsa_MontMult(c, table[j - 1].data(), x.data(), table[j].data(), nullptr);
        z_yield(yield);
    }

    // windows of exactly four bits starting at a 1 bit; the top bit is 1 and starts the result
    Words r(ke);
    bool started = false;
    int i = int(eBits) - 1;
    while (i >= 3) {
        if (!bitAt(e, uint32_t(i))) {
            rsa_MontSquare(c, r.data(), r.data(), nullptr);
            z_yield(yield);
            --i;
            continue;
        }
        uint32_t window = uint32_t(bitAt(e, i) << 3 | bitAt(e, i - 1) << 2 | bitAt(e, i - 2) << 1 | bitAt(e, i - 3));
        if (!started) {
            r = table[window - 8];
            started = true;
        } else {
            for (int s = 0; s < 4; ++s)
                rsa_MontSquare(c, r.data(), r.data(), nullptr);
            rsa_MontMult(c, r.data(), table[window - 8].data(), r.data(), nullptr);
        }
        for (int s = 0; s < 4; ++s)
            z_yield(yield);
        i -= 4;
    }
    // the bits that no complete window covers
    for (; i >= 0; --i) {
        rsa_MontSquare(c, r.data(), r.data(), nullptr);
        if (bitAt(e, uint32_t(i)))
            rsa_MontMult(c, r.data(), x.data(), r.data(), nullptr);
        z_yield(yield);
    }
    // back to ordinary form
    Words one(ke, 0);
    one[0] = 1;
    rsa_MontMult(c, r.data(), one.data(), out, nullptr);
    for (auto& entry : table)
        z_setToZero(ke, entry.data());
    z_setToZero(ke, x.data());
    return RC_SUCCESS;
}

uint32_t rsa_ModExpDispatch(const rsa_ModCtx* c, uint32_t n, const uint32_t* a, uint32_t eWords, const uint32_t* e,
                            uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx g)
{
    if (g && g->modArith.modExp)
        return g->modArith.modExp(c, n, a, eWords, e, out, yield, g);
    return rsa_ModExp(c, n, a, eWords, e, out, yield, g);
}

uint32_t rsa_ModExp2(const rsa_ModCtx* c, uint32_t eWords, const uint32_t* e, uint32_t* out, _kc_YieldCtx yield,
                     _kc_GlobalCtx g)
{
    const uint32_t ke = c->ke;
    uint32_t eBits = bitLength(eWords, e);
    if (eBits == 0) {
        z_setToOne(ke, out);
        return RC_SUCCESS;
    }
    // r has one spare word for the doubling
    Words r(ke + 1, 0);
    r[0] = 2;
    uint32_t rc = rsa_ModReduce(c, ke + 1, r.data(), nullptr, g);
    for (int i = int(eBits) - 1; rc == RC_SUCCESS && i-- > 0;) {
        rc = rsa_ModSquare(c, r.data(), r.data(), nullptr, g);
        if (rc == RC_SUCCESS && bitAt(e, uint32_t(i))) {
            z_shiftLeft(ke + 1, 1, r.data());
            if (z_compareDiffSize(ke + 1, r.data(), ke, c->m) >= 0)
                z_subDiffSize(ke + 1, r.data(), ke, c->m, r.data());
        }
        z_yield(yield);
    }
    if (rc == RC_SUCCESS)
        rc = rsa_ModReduce(c, ke + 1, r.data(), nullptr, g);
    if (rc == RC_SUCCESS)
        z_copy(ke, r.data(), out);
    return rc;
}
