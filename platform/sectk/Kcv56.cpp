// Curve 17 runs on OpenSSL's prime-curve arithmetic as a stand-in for the platform's own code; the
// digests and the key derivation use the hash providers registered on the context.
#include "platform/sectk/Kcv56.h"

#include "platform/sectk/Ecc.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Hash.h"
#include "platform/sectk/KnownPoints.h"
#include "platform/sectk/resultCodes.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/obj_mac.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t FIELD_BYTES = 66;
constexpr uint32_t POINT_BYTES = FIELD_BYTES + 1;
constexpr uint32_t WHOLE_POINT_BYTES = 2 * FIELD_BYTES + 1;
constexpr uint32_t PARAMS_TAG = 0x1711;
constexpr uint32_t PRIV_TAG = 0x1712;
constexpr uint32_t PUB_TAG = 0x1713;

struct Params {
    uint32_t tag = PARAMS_TAG;
    // The process's one curve (see sharedGroup): not the params' own.
    EC_GROUP const* group = nullptr;
    uint32_t format = 0;
};
struct PrivKey {
    uint32_t tag = PRIV_TAG;
    BIGNUM* d = nullptr;
};
struct PubKey {
    uint32_t tag = PUB_TAG;
    EC_POINT* q = nullptr;
};

struct BnFree {
    void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
struct PointFree {
    void operator()(EC_POINT* p) const { EC_POINT_free(p); }
};
struct CtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using Point = std::unique_ptr<EC_POINT, PointFree>;
using BnCtx = std::unique_ptr<BN_CTX, CtxFree>;

Params* asParams(_kc_Params p) {
    Params* params = reinterpret_cast<Params*>(p);
    return params && params->tag == PARAMS_TAG ? params : nullptr;
}
PrivKey* asPriv(_kc_PrivateKey k) {
    PrivKey* key = reinterpret_cast<PrivKey*>(k);
    return key && key->tag == PRIV_TAG ? key : nullptr;
}
PubKey* asPub(_kc_PublicKey k) {
    PubKey* key = reinterpret_cast<PubKey*>(k);
    return key && key->tag == PUB_TAG ? key : nullptr;
}

void destroyPriv(PrivKey* k) {
    if (k) {
        BN_clear_free(k->d);
        k->tag = 0;
        delete k;
    }
}
void destroyPub(PubKey* k) {
    if (k) {
        EC_POINT_free(k->q);
        k->tag = 0;
        delete k;
    }
}

bool toFixed(const BIGNUM* v, uint8_t* out) { return BN_bn2binpad(v, out, FIELD_BYTES) == int(FIELD_BYTES); }

// The curve is built once for the process and only read after: callers make params for every key
// they use, and building the curve each time was a share of a groups service's processor time.
EC_GROUP const* sharedGroup() {
    static EC_GROUP const* const group = EC_GROUP_new_by_curve_name(NID_secp521r1);
    return group;
}

// Peers' keys come back with every message: their multiples are kept for the process.
zel::sectk::KnownPoints& knownPoints() {
    static zel::sectk::KnownPoints* const points = new zel::sectk::KnownPoints(sharedGroup(), 256, 1024);
    return *points;
}

uint32_t paramsCreate(_kc_RNGCtx, _kc_YieldCtx, _kc_Params* out, _kc_GlobalCtx) {
    if (!out) return RC_PARAMS_OUT_MISSING;
    EC_GROUP const* const group = sharedGroup();
    if (!group) return RC_NO_MEMORY;
    Params* p = new Params;
    p->group = group;
    *out = reinterpret_cast<_kc_Params>(p);
    return RC_SUCCESS;
}

uint32_t paramsDestroy(_kc_Params* inOut, _kc_GlobalCtx) {
    if (!inOut) return RC_PARAMS_MISSING;
    if (Params* p = asParams(*inOut)) {
        p->tag = 0;
        delete p;
    }
    *inOut = nullptr;
    return RC_SUCCESS;
}

uint32_t paramsModeSet(uint32_t, uint32_t format, _kc_Params params, _kc_GlobalCtx) {
    Params* p = asParams(params);
    if (!p) return RC_PARAMS_MISSING;
    p->format = format;
    return RC_SUCCESS;
}

uint32_t keyGen(_kc_Params params, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx) {
    Params* p = asParams(params);
    if (!p) return RC_PARAMS_MISSING;
    if (!privOut || !pubOut) return RC_KEY_OUT_MISSING;
    BnCtx ctx(BN_CTX_new());
    Bn d(BN_new());
    Point q(EC_POINT_new(p->group));
    const BIGNUM* n = EC_GROUP_get0_order(p->group);
    do {
        if (!ctx || !d || !q || !BN_priv_rand_range(d.get(), n)) return RC_NO_MEMORY;
    } while (BN_is_zero(d.get()));
    if (!EC_POINT_mul(p->group, q.get(), d.get(), nullptr, nullptr, ctx.get())) return RC_NO_MEMORY;
    PrivKey* priv = new PrivKey;
    priv->d = d.release();
    PubKey* pub = new PubKey;
    pub->q = q.release();
    *privOut = reinterpret_cast<_kc_PrivateKey>(priv);
    *pubOut = reinterpret_cast<_kc_PublicKey>(pub);
    return RC_SUCCESS;
}

uint32_t keySet(_kc_Params params, uint32_t privLen, const uint8_t* privValue, uint32_t pubLen, const uint8_t* pubValue,
                _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx) {
    Params* p = asParams(params);
    if (!p) return RC_PARAMS_MISSING;
    Bn d;
    Point q;
    BnCtx ctx(BN_CTX_new());
    if (!ctx) return RC_NO_MEMORY;
    if (privLen) {
        if (!privValue || !privOut) return RC_INPUT_MISSING;
        if (privLen > FIELD_BYTES) return RC_KEY_INVALID;
        d.reset(BN_bin2bn(privValue, int(privLen), nullptr));
        if (!d) return RC_NO_MEMORY;
        if (BN_is_zero(d.get()) || BN_cmp(d.get(), EC_GROUP_get0_order(p->group)) >= 0) return RC_KEY_INVALID;
    }
    if (pubLen) {
        if (!pubValue || !pubOut) return RC_INPUT_MISSING;
        q.reset(EC_POINT_new(p->group));
        if (!q) return RC_NO_MEMORY;
        // The octet decoding checks that the point lies on the curve.
        if (!EC_POINT_oct2point(p->group, q.get(), pubValue, pubLen, ctx.get()) ||
            EC_POINT_is_at_infinity(p->group, q.get()))
            return RC_POINT_NOT_ON_CURVE;
    }
    if (d) {
        PrivKey* priv = new PrivKey;
        priv->d = d.release();
        *privOut = reinterpret_cast<_kc_PrivateKey>(priv);
    }
    if (q) {
        PubKey* pub = new PubKey;
        pub->q = q.release();
        *pubOut = reinterpret_cast<_kc_PublicKey>(pub);
    }
    return RC_SUCCESS;
}

uint32_t keyGet(_kc_Params params, _kc_PrivateKey privKey, _kc_PublicKey pubKey, uint32_t* privLen, uint8_t* privBuf,
                uint32_t* pubLen, uint8_t* pubBuf, _kc_GlobalCtx) {
    Params* p = asParams(params);
    if (!p) return RC_PARAMS_MISSING;
    if (PrivKey* priv = asPriv(privKey); priv && privLen) {
        if (privBuf) {
            if (*privLen < FIELD_BYTES) return RC_OUTPUT_TOO_SMALL;
            if (!toFixed(priv->d, privBuf)) return RC_KEY_INVALID;
        }
        *privLen = FIELD_BYTES;
    }
    if (PubKey* pub = asPub(pubKey); pub && pubLen) {
        bool const whole = p->format == HU_ECC_MODE_UNCOMPRESSED;
        uint32_t const size = whole ? WHOLE_POINT_BYTES : POINT_BYTES;
        if (pubBuf) {
            if (*pubLen < size) return RC_OUTPUT_TOO_SMALL;
            BnCtx ctx(BN_CTX_new());
            if (EC_POINT_point2oct(p->group, pub->q,
                                   whole ? POINT_CONVERSION_UNCOMPRESSED : POINT_CONVERSION_COMPRESSED, pubBuf, size,
                                   ctx.get()) != size)
                return RC_KEY_INVALID;
        }
        *pubLen = size;
    }
    return RC_SUCCESS;
}

uint32_t keyDestroy(_kc_Params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut, _kc_GlobalCtx) {
    if (privInOut) {
        destroyPriv(asPriv(*privInOut));
        *privInOut = nullptr;
    }
    if (pubInOut) {
        destroyPub(asPub(*pubInOut));
        *pubInOut = nullptr;
    }
    return RC_SUCCESS;
}

uint32_t sharedX(Params* p, PrivKey* priv, PubKey* pub, uint8_t* x) {
    BnCtx ctx(BN_CTX_new());
    Point z(EC_POINT_new(p->group));
    Bn zx(BN_new());
    if (!ctx || !z || !zx) return RC_NO_MEMORY;
    // The curve's cofactor is 1, so the cofactor agreement is the plain one.
    if (!knownPoints().multiply(z.get(), pub->q, priv->d, ctx.get()) || EC_POINT_is_at_infinity(p->group, z.get()))
        return RC_KEY_INVALID;
    if (!EC_POINT_get_affine_coordinates(p->group, z.get(), zx.get(), nullptr, ctx.get()) || !toFixed(zx.get(), x))
        return RC_KEY_INVALID;
    return RC_SUCCESS;
}

uint32_t rawSharedGen(_kc_Params params, _kc_PrivateKey privKey, _kc_PublicKey pubKey, uint32_t* lenInOut,
                      uint8_t* secret, _kc_GlobalCtx) {
    Params* p = asParams(params);
    PrivKey* priv = asPriv(privKey);
    PubKey* pub = asPub(pubKey);
    if (!p) return RC_PARAMS_MISSING;
    if (!priv || !pub) return RC_KEY_MISSING;
    if (!lenInOut) return RC_LENGTH_OUT_MISSING;
    if (!secret) {
        *lenInOut = FIELD_BYTES;
        return RC_SUCCESS;
    }
    if (*lenInOut < FIELD_BYTES) return RC_OUTPUT_TOO_SMALL;
    *lenInOut = FIELD_BYTES;
    return sharedX(p, priv, pub, secret);
}

uint32_t cofacSharedGen(_kc_Params params, _kc_PrivateKey privKey, _kc_PublicKey pubKey, uint32_t infoLen,
                        const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g) {
    Params* p = asParams(params);
    PrivKey* priv = asPriv(privKey);
    PubKey* pub = asPub(pubKey);
    if (!p) return RC_PARAMS_MISSING;
    if (!priv || !pub) return RC_KEY_MISSING;
    if (!key) return RC_OUTPUT_MISSING;
    if (infoLen && !info) return RC_INPUT_MISSING;
    std::vector<uint8_t> z(FIELD_BYTES);
    if (uint32_t rc = sharedX(p, priv, pub, z.data())) return rc;
    // ANSI X9.63: SHA-1(Z || counter || info) for counter 1, 2, ...
    uint32_t done = 0;
    for (uint32_t counter = 1; done < keyLen; ++counter) {
        std::vector<uint8_t> input(z);
        for (int shift = 24; shift >= 0; shift -= 8) input.push_back(uint8_t(counter >> shift));
        if (infoLen) input.insert(input.end(), info, info + infoLen);
        uint8_t digest[20];
        uint32_t rc = hu_SHA1Msg(20, nullptr, uint32_t(input.size()), input.data(), digest, g);
        std::memset(input.data(), 0, input.size());
        if (rc) return rc;
        uint32_t take = keyLen - done < 20 ? keyLen - done : 20;
        std::memcpy(key + done, digest, take);
        done += take;
    }
    std::memset(z.data(), 0, z.size());
    return RC_SUCCESS;
}

// Table convention of the providers: s before r.
uint32_t ecdsaSign(_kc_Params params, _kc_PrivateKey privKey, uint32_t digestLen, const uint8_t* digest, uint32_t* sLen,
                   uint8_t* s, uint32_t* rLen, uint8_t* r, _kc_GlobalCtx) {
    Params* p = asParams(params);
    PrivKey* priv = asPriv(privKey);
    if (!p) return RC_PARAMS_MISSING;
    if (!priv) return RC_KEY_MISSING;
    if (!sLen || !rLen) return RC_RESULT_LENGTH_MISSING;
    if (!s || !r) {
        *sLen = *rLen = FIELD_BYTES;
        return RC_SUCCESS;
    }
    if (!digest || !digestLen || digestLen > FIELD_BYTES) return RC_INPUT_INVALID;
    if (*sLen < FIELD_BYTES || *rLen < FIELD_BYTES) return RC_OUTPUT_TOO_SMALL;
    const BIGNUM* n = EC_GROUP_get0_order(p->group);
    BnCtx ctx(BN_CTX_new());
    Bn e(BN_bin2bn(digest, int(digestLen), nullptr)), k(BN_new()), kinv(BN_new()), rv(BN_new()), sv(BN_new()),
        t(BN_new());
    Point kg(EC_POINT_new(p->group));
    if (!ctx || !e || !k || !kinv || !rv || !sv || !t || !kg) return RC_NO_MEMORY;
    // A digest no longer than the order's bit length is taken whole.
    for (;;) {
        if (!BN_priv_rand_range(k.get(), n)) return RC_NO_MEMORY;
        if (BN_is_zero(k.get())) continue;
        if (!EC_POINT_mul(p->group, kg.get(), k.get(), nullptr, nullptr, ctx.get()) ||
            !EC_POINT_get_affine_coordinates(p->group, kg.get(), t.get(), nullptr, ctx.get()) ||
            !BN_nnmod(rv.get(), t.get(), n, ctx.get()))
            return RC_NO_MEMORY;
        if (BN_is_zero(rv.get())) continue;
        if (!BN_mod_mul(t.get(), rv.get(), priv->d, n, ctx.get()) ||
            !BN_mod_add(t.get(), t.get(), e.get(), n, ctx.get()) ||
            !BN_mod_inverse(kinv.get(), k.get(), n, ctx.get()) ||
            !BN_mod_mul(sv.get(), kinv.get(), t.get(), n, ctx.get()))
            return RC_NO_MEMORY;
        if (!BN_is_zero(sv.get())) break;
    }
    if (!toFixed(sv.get(), s) || !toFixed(rv.get(), r)) return RC_NO_MEMORY;
    *sLen = *rLen = FIELD_BYTES;
    return RC_SUCCESS;
}

uint32_t ecdsaVerify(_kc_Params params, _kc_PublicKey pubKey, uint32_t digestLen, const uint8_t* digest, uint32_t sLen,
                     const uint8_t* s, uint32_t rLen, const uint8_t* r, uint32_t* resultOut, _kc_GlobalCtx) {
    Params* p = asParams(params);
    PubKey* pub = asPub(pubKey);
    if (!p) return RC_PARAMS_MISSING;
    if (!pub) return RC_KEY_MISSING;
    if (!resultOut) return RC_OUTPUT_MISSING;
    if (!digest || !s || !r) return RC_INPUT_MISSING;
    if (!digestLen || digestLen > FIELD_BYTES || !sLen || sLen > FIELD_BYTES || !rLen || rLen > FIELD_BYTES)
        return RC_INPUT_LENGTH_INVALID;
    *resultOut = 0;
    const BIGNUM* n = EC_GROUP_get0_order(p->group);
    BnCtx ctx(BN_CTX_new());
    Bn e(BN_bin2bn(digest, int(digestLen), nullptr)), rv(BN_bin2bn(r, int(rLen), nullptr)),
        sv(BN_bin2bn(s, int(sLen), nullptr)), w(BN_new()), u1(BN_new()), u2(BN_new()), x(BN_new());
    Point pt(EC_POINT_new(p->group)), qPart(EC_POINT_new(p->group));
    if (!ctx || !e || !rv || !sv || !w || !u1 || !u2 || !x || !pt) return RC_NO_MEMORY;
    if (BN_is_zero(rv.get()) || BN_is_zero(sv.get()) || BN_cmp(rv.get(), n) >= 0 || BN_cmp(sv.get(), n) >= 0)
        return RC_SUCCESS;
    if (!BN_mod_inverse(w.get(), sv.get(), n, ctx.get()) || !BN_nnmod(e.get(), e.get(), n, ctx.get()) ||
        !BN_mod_mul(u1.get(), e.get(), w.get(), n, ctx.get()) ||
        !BN_mod_mul(u2.get(), rv.get(), w.get(), n, ctx.get()) || !qPart ||
        !EC_POINT_mul(p->group, pt.get(), u1.get(), nullptr, nullptr, ctx.get()) ||
        !knownPoints().multiply(qPart.get(), pub->q, u2.get(), ctx.get()) ||
        !EC_POINT_add(p->group, pt.get(), pt.get(), qPart.get(), ctx.get()))
        return RC_NO_MEMORY;
    if (EC_POINT_is_at_infinity(p->group, pt.get())) return RC_SUCCESS;
    if (!EC_POINT_get_affine_coordinates(p->group, pt.get(), x.get(), nullptr, ctx.get()) ||
        !BN_nnmod(x.get(), x.get(), n, ctx.get()))
        return RC_NO_MEMORY;
    *resultOut = BN_cmp(x.get(), rv.get()) == 0 ? 1 : 0;
    return RC_SUCCESS;
}

template <typename Fn>
Fn entry(hu_ProvFn f) {
    return reinterpret_cast<Fn>(f);
}
template <typename Fn>
hu_ProvFn prov(Fn f) {
    return reinterpret_cast<hu_ProvFn>(f);
}

typedef uint32_t (*SignFn)(_kc_Params, _kc_PrivateKey, uint32_t, const uint8_t*, uint32_t*, uint8_t*, uint32_t*,
                           uint8_t*, _kc_GlobalCtx);
typedef uint32_t (*VerifyFn)(_kc_Params, _kc_PublicKey, uint32_t, const uint8_t*, uint32_t, const uint8_t*, uint32_t,
                             const uint8_t*, uint32_t*, _kc_GlobalCtx);
typedef uint32_t (*SharedGenFn)(_kc_Params, _kc_PrivateKey, _kc_PublicKey, uint32_t, const uint8_t*, uint32_t, uint8_t*,
                                _kc_GlobalCtx);

}  // namespace

uint32_t hu_RegisterKcv56(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    hu_EccPtrs ecc;
    if (uint32_t rc = hu_GlobalCtxGetProvEccPtrs(g, &ecc)) return rc;
    ecc.version = HU_TABLE_VERSION;
    ecc.paramsCreate[HU_CURVE_SECP521R1 - 1] = prov(&paramsCreate);
    ecc.paramsDestroy = prov(&paramsDestroy);
    ecc.paramsModeSet = prov(&paramsModeSet);
    ecc.keyGen = prov(&keyGen);
    ecc.keySet = prov(&keySet);
    ecc.keyGet = prov(&keyGet);
    ecc.keyDestroy = prov(&keyDestroy);
    ecc.ecdsaNoHashSign = prov(&ecdsaSign);
    ecc.ecdsaNoHashVerify = prov(&ecdsaVerify);
    ecc.ecdhCofacRawSharedGen = prov(&rawSharedGen);
    ecc.ecdhCofacSharedGen = prov(&cofacSharedGen);
    return hu_GlobalCtxSetProvEccPtrs(g, &ecc);
}

uint32_t hu_InitKcv56(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (!g->ecc.paramsCreate[HU_CURVE_SECP521R1 - 1] || !g->sha1.msg || !g->sha256.begin || !g->sha512.begin ||
        !g->sha512.msg || !g->aes.paramsCreate || !g->rng.create)
        return RC_PROVIDER_MISSING;
    return RC_SUCCESS;
}

namespace {
// The caller's callback returns a status; the context's own callback gets the box as its argument.
struct YieldBox {
    kc_YieldCtxS ctx;
    uint32_t (*callback)(void*);
    void* arg;
};
void yieldTrampoline(void* arg) {
    YieldBox* box = static_cast<YieldBox*>(arg);
    if (box->callback) box->callback(box->arg);
}
}  // namespace

uint32_t hu_YieldCreate(uint32_t (*callback)(void*), void* arg, _kc_YieldCtx* yieldOut, _kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (!yieldOut) return RC_CONTEXT_OUT_MISSING;
    YieldBox* box = new YieldBox;
    box->ctx.tag = KC_YIELD_TAG;
    box->ctx.arg = box;
    box->ctx.callback = &yieldTrampoline;
    box->callback = callback;
    box->arg = arg;
    *yieldOut = &box->ctx;
    return RC_SUCCESS;
}

uint32_t hu_YieldDestroy(_kc_YieldCtx* yieldInOut, _kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (!yieldInOut) return RC_CONTEXT_MISSING;
    if (*yieldInOut && (*yieldInOut)->callback == &yieldTrampoline) delete static_cast<YieldBox*>((*yieldInOut)->arg);
    *yieldInOut = nullptr;
    return RC_SUCCESS;
}

uint32_t hu_ECCKeyGet(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* privLen, uint8_t* privBuf,
                      uint32_t* pubLen, uint8_t* pubBuf, _kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (!g->ecc.keyGet) return RC_PROVIDER_MISSING;
    return entry<hu_EccKeyGetFn>(g->ecc.keyGet)(params, priv, pub, privLen, privBuf, pubLen, pubBuf, g);
}

uint32_t hu_ECDSANoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t digestLen, const uint8_t* digest,
                            uint32_t* rLen, uint8_t* r, uint32_t* sLen, uint8_t* s, _kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (!g->ecc.ecdsaNoHashSign) return RC_PROVIDER_MISSING;
    return entry<SignFn>(g->ecc.ecdsaNoHashSign)(params, priv, digestLen, digest, sLen, s, rLen, r, g);
}

uint32_t hu_ECDSANoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t digestLen, const uint8_t* digest,
                              uint32_t rLen, const uint8_t* r, uint32_t sLen, const uint8_t* s, uint32_t* resultOut,
                              _kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (!g->ecc.ecdsaNoHashVerify) return RC_PROVIDER_MISSING;
    return entry<VerifyFn>(g->ecc.ecdsaNoHashVerify)(params, pub, digestLen, digest, sLen, s, rLen, r, resultOut, g);
}

uint32_t hu_ECDHCofacSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t infoLen,
                               const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if (!g->ecc.ecdhCofacSharedGen) return RC_PROVIDER_MISSING;
    return entry<SharedGenFn>(g->ecc.ecdhCofacSharedGen)(params, priv, pub, infoLen, info, keyLen, key, g);
}

uint32_t hu_HMACSHA512Msg(uint32_t keyLen, const uint8_t* key, _kc_YieldCtx yield, uint32_t msgLen, const uint8_t* msg,
                          uint32_t macLen, uint8_t* mac, _kc_GlobalCtx g) {
    constexpr uint32_t BLOCK = 128, DIGEST = 64;
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    if ((keyLen && !key) || (msgLen && !msg)) return RC_INPUT_MISSING;
    if (!mac) return RC_OUTPUT_MISSING;
    if (!macLen || macLen > DIGEST) return RC_LENGTH_INVALID;
    uint8_t block[BLOCK] = {};
    uint32_t rc = RC_SUCCESS;
    if (keyLen > BLOCK)
        rc = hu_SHA512Msg(DIGEST, yield, keyLen, key, block, g);
    else if (keyLen)
        std::memcpy(block, key, keyLen);
    uint8_t pad[BLOCK], inner[DIGEST], outer[DIGEST];
    _kc_Context ctx = nullptr;
    auto pass = [&](uint8_t x, uint32_t len, const uint8_t* data, uint8_t* out) {
        for (uint32_t i = 0; i < BLOCK; ++i) pad[i] = block[i] ^ x;
        uint32_t r = hu_SHA512Begin(DIGEST, yield, &ctx, g);
        if (!r) r = hu_SHA512Hash(ctx, BLOCK, pad, g);
        if (!r && len) r = hu_SHA512Hash(ctx, len, data, g);
        if (ctx) {
            uint32_t e = hu_SHA512End(&ctx, out, g);
            if (!r) r = e;
        }
        return r;
    };
    if (!rc) rc = pass(0x36, msgLen, msg, inner);
    if (!rc) rc = pass(0x5C, DIGEST, inner, outer);
    if (!rc) std::memcpy(mac, outer, macLen);
    std::memset(block, 0, sizeof block);
    std::memset(pad, 0, sizeof pad);
    std::memset(inner, 0, sizeof inner);
    return rc;
}
