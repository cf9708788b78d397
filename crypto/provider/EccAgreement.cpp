// Diffie-Hellman and MQV key agreement on the provider's ECC keys.
#include "crypto/provider/EccSchemes.h"

#include "crypto/provider/EccPoint.h"
#include "crypto/provider/EccSchemeUtil.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

namespace {

// Writes x (and y when asked) of P as field-length integers; P at infinity is a failed agreement.
uint32_t writeShared(const eca_CurveCtx* c, uint32_t pointCode, eca_Point* P, uint8_t* x, uint8_t* y) {
    if (pointCode == RC_POINT_AT_INFINITY) return RC_SHARED_SECRET_INFINITY;
    if (pointCode) return pointCode;
    const fp_FieldCtx* f = c->field;
    uint32_t len = ecc_FieldLength(c);
    uint32_t rc = f->ConvertToOS(f, P->x, 1, &len, x);
    if (!rc && y) {
        len = ecc_FieldLength(c);
        rc = f->ConvertToOS(f, P->y, 1, &len, y);
    }
    return rc;
}

uint32_t dhShared(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* lenInOut, uint8_t* x, uint8_t* y,
                  bool cofactor, _kc_GlobalCtx g) {
    ecc_Params* p = ecc_params(params);
    if (!p) return RC_PARAMS_MISSING;
    if (!priv) return RC_PRIVATE_KEY_MISSING;
    if (!pub) return RC_PUBLIC_KEY_MISSING;
    if (!lenInOut) return RC_OUTPUT_LENGTH_MISSING;
    if (p->tag != ECC_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (ecc_private(priv)->tag != ECC_PRIVATE_KEY_TAG) return RC_PRIVATE_KEY_INVALID;
    if (ecc_public(pub)->tag != ECC_PUBLIC_KEY_TAG) return RC_PUBLIC_KEY_INVALID;
    const eca_CurveCtx* c = p->curve;
    const uint32_t flen = ecc_FieldLength(c);
    if (!x) {
        *lenInOut = flen;
        return 0;
    }
    if (*lenInOut < flen) return RC_OUTPUT_TOO_SMALL;
    ecc_TempPoint P(c, g);
    if (!P.valid()) return RC_NO_MEMORY;
    uint32_t scalar[FP_MAX_WORDS] = {};
    const uint32_t* d = ecc_private(priv)->d;
    if (cofactor) {
        ecc_OrderMul(c, c->cofactor, d, scalar);
        d = scalar;
    }
    uint32_t rc = writeShared(c, ecc_PointMult(c, d, ecc_public(pub)->Q, P.get(), g), P.get(), x, y);
    ecc_Wipe(scalar, sizeof scalar);
    if (!rc) *lenInOut = flen;
    return rc;
}

using RawFn = uint32_t (*)(_kc_Params, _kc_PrivateKey, _kc_PublicKey, uint32_t*, uint8_t*, _kc_GlobalCtx);
using KdfFn = uint32_t (*)(uint32_t, const uint8_t*, uint32_t, const uint8_t*, uint32_t, uint8_t*, _kc_GlobalCtx);

// Raw secret into a buffer of its own, then the KDF over it.
template <typename Raw>
uint32_t withKdf(Raw raw, KdfFn kdf, uint32_t infoLen, const uint8_t* info, uint32_t keyLen, uint8_t* key,
                 _kc_GlobalCtx g) {
    uint32_t zLen = 0;
    uint32_t rc = raw(&zLen, nullptr);
    if (rc) return rc;
    auto* z = static_cast<uint8_t*>(husw_MemAllocZero(zLen, g));
    if (!z) return RC_NO_MEMORY;
    rc = raw(&zLen, z);
    if (!rc) rc = kdf(zLen, z, infoLen, info, keyLen, key, g);
    husw_MemWipeFree(z, zLen, g);
    return rc;
}

// avf(R) = (x(R) mod 2^h) + 2^h with h = ceil(bits(n) / 2).
void associateValue(const eca_CurveCtx* c, eca_Point* R, uint32_t* avf) {
    const fp_FieldCtx* f = c->field;
    const uint32_t words = uint32_t(c->orderField->words);
    const uint32_t h = (c->orderField->bits + 1) / 2;
    uint32_t x[FP_MAX_WORDS] = {};
    f->Copy(f, R->x, x);
    f->FinalRed(f, x);
    for (uint32_t i = 0; i < words; ++i) {
        uint32_t lowBits = h > 32 * i ? h - 32 * i : 0;
        avf[i] = lowBits >= 32 ? x[i] : lowBits ? x[i] & ((1u << lowBits) - 1) : 0;
    }
    avf[h / 32] |= 1u << (h % 32);
}

}  // namespace

uint32_t husw_ECDHRawSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* secretLenInOut,
                               uint8_t* secret, _kc_GlobalCtx g) {
    return dhShared(params, priv, pub, secretLenInOut, secret, nullptr, false, g);
}

uint32_t husw_ECDHCofacRawSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* secretLenInOut,
                                    uint8_t* secret, _kc_GlobalCtx g) {
    return dhShared(params, priv, pub, secretLenInOut, secret, nullptr, true, g);
}

uint32_t husw_ECDHCofacRawXYSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* lengthInOut,
                                      uint8_t* x, uint8_t* y, _kc_GlobalCtx g) {
    return dhShared(params, priv, pub, lengthInOut, x, y, true, g);
}

uint32_t husw_ECDHSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t infoLen,
                            const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g) {
    auto raw = [&](uint32_t* len, uint8_t* z) { return husw_ECDHRawSharedGen(params, priv, pub, len, z, g); };
    return withKdf(raw, husw_KDFANSISHA1Derive, infoLen, info, keyLen, key, g);
}

uint32_t husw_ECDHCofacSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t infoLen,
                                 const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g) {
    auto raw = [&](uint32_t* len, uint8_t* z) { return husw_ECDHCofacRawSharedGen(params, priv, pub, len, z, g); };
    return withKdf(raw, husw_KDFANSISHA1Derive, infoLen, info, keyLen, key, g);
}

uint32_t husw_ECDHKDFIEEESharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t infoLen,
                                   const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g) {
    auto raw = [&](uint32_t* len, uint8_t* z) { return husw_ECDHRawSharedGen(params, priv, pub, len, z, g); };
    return withKdf(raw, husw_KDFIEEEDerive, infoLen, info, keyLen, key, g);
}

uint32_t husw_ECMQVRawSharedGen(_kc_Params params, _kc_PrivateKey staticPriv, _kc_PrivateKey ephemeralPriv,
                                _kc_PublicKey ephemeralPub, _kc_PublicKey peerStaticPub, _kc_PublicKey peerEphemeralPub,
                                uint32_t* secretLenInOut, uint8_t* secret, _kc_GlobalCtx g) {
    if (!secretLenInOut) return RC_OUTPUT_LENGTH_MISSING;
    if (!peerEphemeralPub) return RC_PEER_EPHEMERAL_PUBLIC_KEY_MISSING;
    if (!peerStaticPub) return RC_PEER_STATIC_PUBLIC_KEY_MISSING;
    if (!ephemeralPub) return RC_EPHEMERAL_PUBLIC_KEY_MISSING;
    if (!ephemeralPriv) return RC_EPHEMERAL_PRIVATE_KEY_MISSING;
    if (!staticPriv) return RC_PRIVATE_KEY_MISSING;
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc = ecc_ParamsCheck(p)) return rc;
    if (ecc_private(staticPriv)->tag != ECC_PRIVATE_KEY_TAG) return RC_PRIVATE_KEY_INVALID;
    if (ecc_private(ephemeralPriv)->tag != ECC_PRIVATE_KEY_TAG) return RC_EPHEMERAL_PRIVATE_KEY_INVALID;
    if (ecc_public(ephemeralPub)->tag != ECC_PUBLIC_KEY_TAG) return RC_EPHEMERAL_PUBLIC_KEY_INVALID;
    if (ecc_public(peerStaticPub)->tag != ECC_PUBLIC_KEY_TAG) return RC_PEER_STATIC_PUBLIC_KEY_INVALID;
    if (ecc_public(peerEphemeralPub)->tag != ECC_PUBLIC_KEY_TAG) return RC_PEER_EPHEMERAL_PUBLIC_KEY_INVALID;
    const eca_CurveCtx* c = p->curve;
    const uint32_t flen = ecc_FieldLength(c);
    if (!secret) {
        *secretLenInOut = flen;
        return 0;
    }
    if (*secretLenInOut < flen) return RC_OUTPUT_TOO_SMALL;
    ecc_TempPoint P(c, g);
    if (!P.valid()) return RC_NO_MEMORY;
    uint32_t avf[FP_MAX_WORDS] = {}, s[FP_MAX_WORDS] = {}, u[FP_MAX_WORDS] = {}, v[FP_MAX_WORDS] = {};
    associateValue(c, ecc_public(ephemeralPub)->Q, avf);
    ecc_OrderMul(c, avf, ecc_private(staticPriv)->d, s);
    ecc_OrderAdd(c, s, ecc_private(ephemeralPriv)->d, s);
    ecc_OrderMul(c, c->cofactor, s, u);
    associateValue(c, ecc_public(peerEphemeralPub)->Q, avf);
    ecc_OrderMul(c, u, avf, v);
    uint32_t x[FP_MAX_WORDS] = {};
    uint32_t code =
        ecc_PointLinMult(c, u, ecc_public(peerEphemeralPub)->Q, v, ecc_public(peerStaticPub)->Q, P.get(), x, g);
    uint32_t rc = writeShared(c, code, P.get(), secret, nullptr);
    ecc_Wipe(avf, sizeof avf);
    ecc_Wipe(s, sizeof s);
    ecc_Wipe(u, sizeof u);
    ecc_Wipe(v, sizeof v);
    if (!rc) *secretLenInOut = flen;
    return rc;
}

uint32_t husw_ECMQVSharedGen(_kc_Params params, _kc_PrivateKey staticPriv, _kc_PrivateKey ephemeralPriv,
                             _kc_PublicKey ephemeralPub, _kc_PublicKey peerStaticPub, _kc_PublicKey peerEphemeralPub,
                             uint32_t infoLen, const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g) {
    auto raw = [&](uint32_t* len, uint8_t* z) {
        return husw_ECMQVRawSharedGen(params, staticPriv, ephemeralPriv, ephemeralPub, peerStaticPub, peerEphemeralPub,
                                      len, z, g);
    };
    return withKdf(raw, husw_KDFANSISHA1Derive, infoLen, info, keyLen, key, g);
}
