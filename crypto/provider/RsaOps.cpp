// RSA arithmetic cores: the raw public and private operations, CRT completion and prime recovery.
#include "crypto/provider/CpuFeatures.h"
#include "crypto/provider/ModArith.h"
#include "crypto/provider/MontIfma.h"
#include "crypto/provider/RsaWork.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

using namespace pav::crypto::provider;

namespace {

constexpr uint32_t kRecoveryRounds = 20;

// The k input octets as words below n; RC_INPUT_INVALID for a value not below n.
uint32_t loadBelow(uint32_t k, const uint8_t* in, uint32_t nWords, const uint32_t* n, WipedWords& x) {
    if (uint32_t rc = z_ConvertFromOS(k, in, nWords, x.data())) return rc;
    return z_compare(nWords, x.data(), n) < 0 ? RC_SUCCESS : RC_INPUT_INVALID;
}

uint32_t expMod(uint32_t bits, const uint32_t* m, uint32_t n, const uint32_t* a, uint32_t eWords, const uint32_t* e,
                _kc_YieldCtx yield, WipedWords& out, _kc_GlobalCtx g) {
    ModCtxHolder mont(g);
    if (uint32_t rc = rsa_MontCtxCreate(bits, m, &mont.ctx, g)) return rc;
    WipedWords y(mont.ctx->ke);
    if (uint32_t rc = rsa_ModExpDispatch(mont.ctx, n, a, eWords, e, y.data(), yield, g)) return rc;
    z_setToZero(out.size(), out.data());
    z_copy(y.size() < out.size() ? y.size() : out.size(), y.data(), out.data());
    return RC_SUCCESS;
}

// x^dP mod p into m1 and x^dQ mod q into m2 side by side, when the processor's IFMA instructions take
// both moduli alike and no platform exponentiation is set; false, with nothing done, otherwise.
bool expModPair(const RsaParams* params, const RsaPrivateKey* key, const WipedWords& x, WipedWords& m1, WipedWords& m2,
                uint32_t& rc, _kc_GlobalCtx g) {
    if ((g && g->modArith.modExp) || !cpu_UseIfma() || !ifma_Takes(key->pBits) || !ifma_Takes(key->qBits)) return false;
    ModCtxHolder p(g), q(g);
    if ((rc = rsa_MontCtxCreate(key->pBits, key->p, &p.ctx, g)) ||
        (rc = rsa_MontCtxCreate(key->qBits, key->q, &q.ctx, g)))
        return true;
    // x reduced modulo each prime, as the exponentiation does
    auto reduced = [&](const rsa_ModCtx* c, WipedWords& r) {
        z_copy(key->nWords, x.data(), r.data());
        return rsa_ModReduceLongDispatch(c, r.size(), r.data(), nullptr, g);
    };
    const uint32_t n = key->nWords;
    WipedWords xp(n > p.ctx->ke ? n : p.ctx->ke), xq(n > q.ctx->ke ? n : q.ctx->ke), yp(p.ctx->ke), yq(q.ctx->ke);
    if ((rc = reduced(p.ctx, xp)) || (rc = reduced(q.ctx, xq))) return true;
    if (!ifma_ModExpPair(p.ctx, xp.data(), key->pWords, key->dP, yp.data(), q.ctx, xq.data(), key->qWords, key->dQ,
                         yq.data(), params->yield))
        return false;
    z_copy(yp.size() < m1.size() ? yp.size() : m1.size(), yp.data(), m1.data());
    z_copy(yq.size() < m2.size() ? yq.size() : m2.size(), yq.data(), m2.data());
    return true;
}

uint32_t crtPrivate(const RsaParams* params, const RsaPrivateKey* key, const WipedWords& x, WipedWords& y,
                    _kc_GlobalCtx g) {
    const uint32_t pw = key->pWords, qw = key->qWords;
    const uint32_t w = (pw > qw ? pw : qw) + 1;
    WipedWords m1(w), m2(w), t(w);
    uint32_t pairRc = RC_SUCCESS;
    if (expModPair(params, key, x, m1, m2, pairRc, g)) {
        if (pairRc) return pairRc;
    } else {
        if (uint32_t rc = expMod(key->pBits, key->p, key->nWords, x.data(), pw, key->dP, params->yield, m1, g))
            return rc;
        if (uint32_t rc = expMod(key->qBits, key->q, key->nWords, x.data(), qw, key->dQ, params->yield, m2, g))
            return rc;
    }
    // t = (m1 - m2) mod p, lifting m1 by p until it is not below m2
    z_copy(w, m1.data(), t.data());
    while (z_compare(w, t.data(), m2.data()) < 0) z_addDiffSize(w, t.data(), pw, key->p, t.data());
    z_subDiffSize(w, t.data(), w, m2.data(), t.data());

    ModCtxHolder modP(g);
    if (uint32_t rc = rsa_MontCtxCreate(key->pBits, key->p, &modP.ctx, g)) return rc;
    const uint32_t ke = modP.ctx->ke;
    WipedWords tr(w > ke ? w : ke), qInv(ke), h(ke);
    z_copy(w, t.data(), tr.data());
    if (uint32_t rc = rsa_ModReduceLongDispatch(modP.ctx, tr.size(), tr.data(), nullptr, g)) return rc;
    z_copy(pw < ke ? pw : ke, key->qInv, qInv.data());
    if (uint32_t rc = rsa_ModMultDispatch(modP.ctx, tr.data(), qInv.data(), h.data(), nullptr, g)) return rc;
    // y = h q + m2 < n
    z_multPartial(ke, h.data(), qw, key->q, key->nWords, y.data());
    z_addDiffSize(key->nWords, y.data(), w - 1 < key->nWords ? w - 1 : key->nWords, m2.data(), y.data());
    return RC_SUCCESS;
}

}  // namespace

uint32_t rsa_PublicOp(_kc_Params params, _kc_PublicKey pub, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    const RsaParams* p = rsaParams(params);
    const RsaPublicKey* key = rsaPublic(pub);
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (key->tag != RSA_PUBLIC_KEY_TAG || !key->e) return RC_PUBLIC_KEY_INVALID;
    const uint32_t k = rsa_Bytes(key->nBits);
    WipedWords x(key->nWords), y(key->nWords);
    if (uint32_t rc = loadBelow(k, in, key->nWords, key->n, x)) return rc;
    if (uint32_t rc = expMod(key->nBits, key->n, key->nWords, x.data(), key->eWords, key->e, p->yield, y, g)) return rc;
    return z_ConvertToOS(key->nWords, y.data(), k, out);
}

uint32_t rsa_PrivateOp(_kc_Params params, _kc_PrivateKey priv, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    const RsaParams* p = rsaParams(params);
    const RsaPrivateKey* key = rsaPrivate(priv);
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (key->tag != RSA_PRIVATE_KEY_TAG || !key->n) return RC_PRIVATE_KEY_INVALID;
    const uint32_t k = rsa_Bytes(key->nBits);
    WipedWords x(key->nWords), y(key->nWords);
    if (uint32_t rc = loadBelow(k, in, key->nWords, key->n, x)) return rc;
    uint32_t rc = key->pBits ? crtPrivate(p, key, x, y, g)
                             : expMod(key->nBits, key->n, key->nWords, x.data(), key->nWords, key->d, p->yield, y, g);
    if (rc != RC_SUCCESS) return rc;
    return z_ConvertToOS(key->nWords, y.data(), k, out);
}

uint32_t husw_RSAPrivateEncrypt(_kc_Params params, _kc_PrivateKey priv, const uint8_t* in, uint8_t* out,
                                _kc_GlobalCtx g) {
    if (!params) return RC_PARAMS_MISSING;
    if (!priv) return RC_PRIVATE_KEY_MISSING;
    if (!in) return RC_INPUT_MISSING;
    if (!out) return RC_OUTPUT_MISSING;
    return rsa_PrivateOp(params, priv, in, out, g);
}

uint32_t husw_RSAPublicDecrypt(_kc_Params params, _kc_PublicKey pub, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    if (!params) return RC_PARAMS_MISSING;
    if (!pub) return RC_PUBLIC_KEY_MISSING;
    if (!in) return RC_INPUT_MISSING;
    if (!out) return RC_OUTPUT_MISSING;
    return rsa_PublicOp(params, pub, in, out, g);
}

uint32_t rsa_CompleteCrt(const RsaParams* params, RsaPrivateKey* key, uint32_t nWords, uint32_t dPLen,
                         const uint8_t* dP, uint32_t dQLen, const uint8_t* dQ, uint32_t qInvLen, const uint8_t* qInv,
                         _kc_GlobalCtx g) {
    // dP = d mod (p - 1), dQ = d mod (q - 1), unless given
    const struct {
        uint32_t len;
        const uint8_t* given;
        uint32_t words;
        const uint32_t* prime;
        uint32_t* out;
    } exponents[] = {{dPLen, dP, key->pWords, key->p, key->dP}, {dQLen, dQ, key->qWords, key->q, key->dQ}};
    for (const auto& x : exponents) {
        if (x.given && x.len) {
            if (uint32_t rc = z_ConvertFromOS(x.len, x.given, x.words, x.out)) return rc;
            continue;
        }
        WipedWords pm1(x.words);
        z_copy(x.words, x.prime, pm1.data());
        z_decrement(x.words, pm1.data());
        ModCtxHolder plain(g);
        if (uint32_t rc = rsa_ModCtxCreate(bitLength(x.words, pm1.data()), pm1.data(), &plain.ctx, g)) return rc;
        WipedWords r(nWords > plain.ctx->ke ? nWords : plain.ctx->ke);
        z_copy(nWords, key->d, r.data());
        if (uint32_t rc = rsa_ModReduceLongDispatch(plain.ctx, r.size(), r.data(), nullptr, g)) return rc;
        z_copy(x.words, r.data(), x.out);
    }
    if (qInv && qInvLen) return z_ConvertFromOS(qInvLen, qInv, key->pWords, key->qInv);
    // qInv = q^-1 mod p
    ModCtxHolder mont(g);
    if (uint32_t rc = rsa_MontCtxCreate(key->pBits, key->p, &mont.ctx, g)) return rc;
    const uint32_t ke = mont.ctx->ke;
    WipedWords qr(key->qWords > ke ? key->qWords : ke), inv(ke);
    z_copy(key->qWords, key->q, qr.data());
    if (uint32_t rc = rsa_ModReduceLongDispatch(mont.ctx, qr.size(), qr.data(), nullptr, g)) return rc;
    if (uint32_t rc = rsa_ModInverseDispatch(mont.ctx, ke, qr.data(), inv.data(), params->yield, g)) return rc;
    z_copy(ke < key->pWords ? ke : key->pWords, inv.data(), key->qInv);
    return RC_SUCCESS;
}

uint32_t rsa_FactorFromExponents(RsaPrivateKey* key, const RsaParams* params, _kc_GlobalCtx g) {
    const uint32_t nw = key->nWords;
    const uint32_t kw = nw + key->eWords;
    // e d - 1 = 2^t kk with kk odd
    WipedWords kk(kw);
    z_multPartial(key->eWords, key->e, nw, key->d, kw, kk.data());
    z_decrement(kw, kk.data());
    if (z_isZero(kw, kk.data())) return RC_NO_SQUARE_ROOT;
    uint32_t t = 0;
    while ((kk[0] & 1) == 0) {
        z_shiftRight(kw, 1, kk.data());
        ++t;
    }

    ModCtxHolder mont(g);
    if (uint32_t rc = rsa_MontCtxCreate(key->nBits, key->n, &mont.ctx, g)) return rc;
    const uint32_t ke = mont.ctx->ke;
    WipedWords base(nw), y(ke), prev(ke), root(ke);
    uint32_t state = 0;
    bool found = false;
    // Each base gives a non-trivial square root of 1 with probability at least one half.
    for (uint32_t round = 0; round < kRecoveryRounds && !found; ++round) {
        z_fillDoubling(nw, base.data(), &state);
        if (uint32_t rc = rsa_ModExpDispatch(mont.ctx, nw, base.data(), kw, kk.data(), y.data(), params->yield, g))
            return rc;
        if (z_isOne(ke, y.data())) continue;
        bool reachedOne = false;
        for (uint32_t i = 0; i < t && !reachedOne; ++i) {
            z_copy(ke, y.data(), prev.data());
            if (uint32_t rc = rsa_ModSquare(mont.ctx, y.data(), y.data(), nullptr, g)) return rc;
            reachedOne = z_isOne(ke, y.data());
        }
        // e d - 1 is then no multiple of the group's exponent: the key is inconsistent
        if (!reachedOne) return RC_NO_SQUARE_ROOT;
        if (!rsa_IsMinusOne(ke, prev.data(), mont.ctx->m)) {
            z_copy(ke, prev.data(), root.data());
            found = true;
        }
    }
    if (!found) return RC_NO_SQUARE_ROOT;

    WipedWords factor(nw), other(nw);
    z_decrement(ke, root.data());
    if (uint32_t rc = rsa_Gcd(ke, root.data(), nw, key->n, nw, factor.data(), params->yield, g)) return rc;
    if (uint32_t rc = z_divideExact(nw, key->n, nw, factor.data(), nw, other.data(), params->yield, g)) return rc;
    // p is the larger prime, as key generation makes it
    bool factorLarger = z_compare(nw, factor.data(), other.data()) > 0;
    const WipedWords& big = factorLarger ? factor : other;
    const WipedWords& small = factorLarger ? other : factor;
    z_copy(nw < key->pWords ? nw : key->pWords, big.data(), key->p);
    z_copy(nw < key->qWords ? nw : key->qWords, small.data(), key->q);
    key->pBits = bitLength(nw, big.data());
    key->qBits = bitLength(nw, small.data());
    if (key->qBits <= 1) return RC_NO_SQUARE_ROOT;
    return RC_SUCCESS;
}
