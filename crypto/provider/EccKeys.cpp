// ECC key objects: generation, setting with public-key validation, output, expansion and destruction.
#include "crypto/provider/EccParams.h"

#include "crypto/provider/Bignum.h"
#include "crypto/provider/EcScalarMult.h"
#include "crypto/provider/EccPoint.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/OctetString.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/resultCodes.h"

namespace {

uint32_t scalarBytes(const eca_CurveCtx* c) { return 4 * uint32_t(c->orderField->words); }

// A random scalar modulo n from bits(n) + 64 random bits (the bias is negligible).
uint32_t randomScalar(const ecc_Params* p, uint32_t* d, _kc_GlobalCtx g) {
    if (!p->rng) return RC_NO_RNG;
    const fp_FieldCtx* o = p->curve->orderField;
    const uint32_t bits = o->bits + 64;
    uint8_t bytes[(2 * FP_MAX_WORDS) * 4];
    uint32_t len = (bits + 7) / 8;
    uint32_t rc = hu_RngGetBytes(p->rng, len, bytes, g);
    if (rc) return rc;
    ecc_TruncateToBits(bits, &len, bytes);
    uint32_t wide[2 * FP_MAX_WORDS];
    z_ConvertFromOS(len, bytes, uint32_t(2 * o->words), wide);
    o->SizeRed(o, wide, d);
    o->FinalRed(o, d);
    husw_MemSet(bytes, 0, sizeof bytes, g);
    husw_MemSet(wide, 0, sizeof wide, g);
    return 0;
}

}  // namespace

uint32_t ecc_PrivateKeyNew(const eca_CurveCtx* c, ecc_PrivateKey** out, _kc_GlobalCtx g) {
    auto* k = static_cast<ecc_PrivateKey*>(husw_MemAllocZero(sizeof(ecc_PrivateKey), g));
    if (!k) return RC_NO_MEMORY;
    k->tag = ECC_PRIVATE_KEY_TAG;
    k->size = scalarBytes(c);
    k->d = static_cast<uint32_t*>(husw_MemAllocZero(k->size, g));
    if (!k->d) {
        husw_MemWipeFree(k, sizeof(ecc_PrivateKey), g);
        return RC_NO_MEMORY;
    }
    *out = k;
    return 0;
}

uint32_t ecc_PublicKeyNew(const eca_CurveCtx* c, ecc_PublicKey** out, _kc_GlobalCtx g) {
    auto* k = static_cast<ecc_PublicKey*>(husw_MemAllocZero(sizeof(ecc_PublicKey), g));
    if (!k) return RC_NO_MEMORY;
    k->tag = ECC_PUBLIC_KEY_TAG;
    uint32_t rc = ecc_PointNew(c, &k->Q, g);
    if (rc) {
        husw_MemWipeFree(k, sizeof(ecc_PublicKey), g);
        return rc;
    }
    *out = k;
    return 0;
}

void ecc_KeysFree(_kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut, const eca_CurveCtx* c, _kc_GlobalCtx g) {
    if (privInOut && *privInOut) {
        ecc_PrivateKey* k = ecc_private(*privInOut);
        husw_MemWipeFree(k->d, k->size, g);
        husw_MemWipeFree(k, sizeof(ecc_PrivateKey), g);
        *privInOut = nullptr;
    }
    if (pubInOut && *pubInOut) {
        ecc_PublicKey* k = ecc_public(*pubInOut);
        if (k->Q) ecc_PointFree(c, &k->Q, g);
        husw_MemWipeFree(k, sizeof(ecc_PublicKey), g);
        *pubInOut = nullptr;
    }
}

uint32_t ecc_KeyGenOrSet(_kc_Params params, uint32_t privLen, const uint8_t* privValue, uint32_t pubLen,
                         const uint8_t* pubValue, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g) {
    ecc_Params* p = ecc_params(params);
    if (!p) return RC_PARAMS_MISSING;
    if (privLen && !privValue) return RC_PRIVATE_VALUE_MISSING;
    if (pubLen && !pubValue) return RC_PUBLIC_VALUE_MISSING;
    if (p->tag != ECC_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (privOut) *privOut = nullptr;
    if (pubOut) *pubOut = nullptr;
    const eca_CurveCtx* c = p->curve;
    const fp_FieldCtx* o = c->orderField;
    if (privValue && privLen != ecc_OrderLength(c)) return RC_PRIVATE_LENGTH_INVALID;

    _kc_PrivateKey priv = nullptr;
    _kc_PublicKey pub = nullptr;
    uint32_t temp[FP_MAX_WORDS] = {};
    const uint32_t* d = nullptr;
    uint32_t rc = 0;
    auto scalarFromValueOrRandom = [&](uint32_t* out) {
        if (privValue) {
            uint32_t r = z_ConvertFromOS(privLen, privValue, uint32_t(o->words), out);
            if (!r && z_isZero(uint32_t(o->words), out)) r = RC_PRIVATE_KEY_ZERO;
            // A scalar of n or more names no key of this curve: its signatures would never verify.
            if (!r && z_compare(uint32_t(o->words), out, o->modulus) >= 0) r = RC_PRIVATE_KEY_INVALID;
            return r;
        }
        return randomScalar(p, out, g);
    };
    if (privOut) {
        ecc_PrivateKey* k = nullptr;
        rc = ecc_PrivateKeyNew(c, &k, g);
        if (!rc) {
            priv = reinterpret_cast<_kc_PrivateKey>(k);
            rc = scalarFromValueOrRandom(k->d);
            d = k->d;
        }
    }
    if (!rc && pubOut) {
        ecc_PublicKey* k = nullptr;
        rc = ecc_PublicKeyNew(c, &k, g);
        if (!rc) {
            pub = reinterpret_cast<_kc_PublicKey>(k);
            if (pubValue) {
                uint32_t format = 0, size = 0;
                rc = ecc_PointFormatOfOS(c, p->mode, pubValue[0], &format, &size);
                if (!rc && pubLen != size) rc = RC_PUBLIC_LENGTH_INVALID;
                if (!rc) rc = ecc_PointFromOS(c, pubLen, pubValue, k->Q);
            } else {
                if (!d) {
                    rc = scalarFromValueOrRandom(temp);
                    d = temp;
                }
                if (!rc) rc = ecc_PointMult(c, d, c->basePoint, k->Q, g);
            }
        }
    }
    husw_MemSet(temp, 0, sizeof temp, g);
    if (rc) {
        ecc_KeysFree(&priv, &pub, c, g);
        return rc;
    }
    if (privOut) *privOut = priv;
    if (pubOut) *pubOut = pub;
    return 0;
}

uint32_t husw_ECCKeyGen(_kc_Params params, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g) {
    return ecc_KeyGenOrSet(params, 0, nullptr, 0, nullptr, privOut, pubOut, g);
}

uint32_t husw_ECCKeySet(_kc_Params params, uint32_t privLen, const uint8_t* privValue, uint32_t pubLen,
                        const uint8_t* pubValue, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut, _kc_GlobalCtx g) {
    if (privOut && !privValue) return RC_PRIVATE_VALUE_MISSING;
    if (pubOut && !privValue && !pubValue) return RC_PUBLIC_VALUE_MISSING;
    return ecc_KeyGenOrSet(params, privLen, privValue, pubLen, pubValue, privOut, pubOut, g);
}

uint32_t husw_ECCKeyGet(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* privLenInOut,
                        uint8_t* privBuf, uint32_t* pubLenInOut, uint8_t* pubBuf, _kc_GlobalCtx) {
    ecc_Params* p = ecc_params(params);
    if (!p) return RC_PARAMS_MISSING;
    if (!priv && !pub) return RC_NOTHING_REQUESTED;
    if (p->tag != ECC_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (priv && ecc_private(priv)->tag != ECC_PRIVATE_KEY_TAG) return RC_PRIVATE_KEY_INVALID;
    if (pub && ecc_public(pub)->tag != ECC_PUBLIC_KEY_TAG) return RC_PUBLIC_KEY_INVALID;
    const eca_CurveCtx* c = p->curve;
    if (priv) {
        if (!privLenInOut) return RC_LENGTH_OUT_MISSING;
        const uint32_t olen = ecc_OrderLength(c);
        if (!privBuf) {
            *privLenInOut = olen;
        } else {
            if (*privLenInOut < olen) return RC_PRIVATE_LENGTH_INVALID;
            z_ConvertToOS(1, uint32_t(c->orderField->words), ecc_private(priv)->d, olen, privBuf);
            *privLenInOut = olen;
        }
    }
    if (pub) {
        if (!pubLenInOut) return RC_LENGTH_OUT_MISSING;
        uint32_t format = 0, size = 0;
        ecc_PointFormat(c, p->mode, &format, &size);
        if (!pubBuf) {
            *pubLenInOut = size;
        } else {
            if (*pubLenInOut < size) return RC_PUBLIC_LENGTH_INVALID;
            uint32_t rc = ecc_PointToOS(c, ecc_public(pub)->Q, format, size, pubBuf);
            if (rc) return rc;
            *pubLenInOut = size;
        }
    }
    return 0;
}

uint32_t husw_ECCKeyDestroy(_kc_Params params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut, _kc_GlobalCtx g) {
    if (pubInOut && !*pubInOut) return RC_PUBLIC_KEY_MISSING;
    if (privInOut && !*privInOut) return RC_PRIVATE_KEY_MISSING;
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc = ecc_ParamsCheck(p)) return rc;
    if (privInOut && ecc_private(*privInOut)->tag != ECC_PRIVATE_KEY_TAG) return RC_PRIVATE_KEY_INVALID;
    if (pubInOut && ecc_public(*pubInOut)->tag != ECC_PUBLIC_KEY_TAG) return RC_PUBLIC_KEY_INVALID;
    ecc_KeysFree(privInOut, pubInOut, p->curve, g);
    return 0;
}

uint32_t husw_ECCKeyExpand(_kc_Params params, uint32_t, _kc_PublicKey pub, _kc_GlobalCtx g) {
    ecc_Params* p = ecc_params(params);
    if (!p) return RC_PARAMS_MISSING;
    if (!pub) return RC_PUBLIC_KEY_MISSING;
    if (p->tag != ECC_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (ecc_public(pub)->tag != ECC_PUBLIC_KEY_TAG) return RC_PUBLIC_KEY_INVALID;
    const eca_CurveCtx* c = p->curve;
    eca_Point* Q = ecc_public(pub)->Q;
    if (c->expansionCombType < 1 || Q->combTable) return 0;
    uint32_t size = 0;
    uint32_t rc = c->combTableSize(c, c->expansionCombType, &size);
    if (rc) return rc;
    Q->combTable = static_cast<uint32_t*>(husw_MemAllocZero(size, g));
    if (!Q->combTable) return RC_NO_MEMORY;
    rc = c->combTableCreate(c, c->expansionCombType, Q, g);
    if (rc) {
        husw_MemFree(Q->combTable, g);
        Q->combTable = nullptr;
        return rc;
    }
    Q->ownsTable = 1;
    Q->multiply = c->combMult;
    return 0;
}
