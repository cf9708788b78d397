// ECIES, configurable form: the toolkit's KDF and MAC by identifier, three key-splitting variants.
#include "crypto/provider/EccSchemes.h"

#include "crypto/provider/EccPoint.h"
#include "crypto/provider/EccSchemeUtil.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/KdfMac.h"
#include "platform/sectk/resultCodes.h"

namespace {

struct MacChoice {
    uint32_t id;
    uint32_t keyLen;
    uint32_t tagLen;
    uint32_t toolkitId;
};

const MacChoice MAC_CHOICES[] = {
    {4, 20, 20, 4},     {5, 28, 28, 5},     {6, 32, 32, 6},     {7, 48, 48, 7},  {8, 64, 64, 8},
    {20, 20, 10, 4},    {21, 28, 14, 5},    {22, 32, 16, 6},    {23, 48, 24, 7}, {24, 64, 32, 8},
    {516, 16, 16, 516}, {521, 24, 16, 521}, {522, 32, 16, 522},
};

const MacChoice* macChoice(uint32_t id) {
    for (const MacChoice& m : MAC_CHOICES)
        if (m.id == id) return &m;
    return nullptr;
}

bool kdfSupported(uint32_t id) { return (id >= 2 && id <= 6) || (id >= 258 && id <= 262); }

struct Options {
    uint32_t variant, cofactorFlag, macId, info2Len;
    const uint8_t* info2;
    uint32_t kdfId, info1Len;
    const uint8_t* info1;
};

// The checks both directions share, after their own first three.
uint32_t checkOptions(const Options& o, ecc_Params* p, const void* key, uint32_t keyMissing) {
    if (o.info1Len && !o.info1) return RC_SHARED_INFO_MISSING;
    if (!kdfSupported(o.kdfId)) return RC_KDF_ALGORITHM_UNSUPPORTED;
    if (o.info2Len && !o.info2) return RC_SHARED_INFO_MISSING;
    if (o.cofactorFlag > 1) return RC_COFACTOR_OPTION_INVALID;
    if (o.variant > 2) return RC_MODE_UNSUPPORTED;
    if (!key) return keyMissing;
    if (uint32_t rc = ecc_ParamsCheck(p)) return rc;
    if (!p->curve || p->curve->tag != ECA_CURVE_TAG) return RC_PARAMS_INVALID;
    return 0;
}

// Key material for one message: the shared point from scalar and P, the KDF, the split.
struct Keys {
    uint8_t* block = nullptr;
    uint32_t length = 0;
    const uint8_t* xorKey = nullptr;
    const uint8_t* macKey = nullptr;
};

uint32_t deriveKeys(const eca_CurveCtx* c, const Options& o, const MacChoice& mac, const uint32_t* scalar, eca_Point* P,
                    const uint8_t* encodedR, uint32_t rLen, uint32_t msgLen, Keys& keys, _kc_GlobalCtx g) {
    uint32_t s[FP_MAX_WORDS] = {};
    c->orderField->Copy(c->orderField, scalar, s);
    if (o.cofactorFlag) ecc_OrderMul(c, c->cofactor, scalar, s);
    ecc_TempPoint S(c, g);
    if (!S.valid()) return RC_NO_MEMORY;
    uint32_t rc = ecc_PointMult(c, s, P, S.get(), g);
    ecc_Wipe(s, sizeof s);
    if (rc == RC_POINT_AT_INFINITY) return RC_SHARED_SECRET_INFINITY;
    if (rc) return rc;
    const uint32_t flen = ecc_FieldLength(c);
    const uint32_t inLen = (o.variant == 1 ? rLen : 0) + flen;
    keys.length = mac.keyLen + msgLen;
    auto* input = static_cast<uint8_t*>(husw_MemAllocZero(inLen, g));
    keys.block = static_cast<uint8_t*>(husw_MemAllocZero(keys.length, g));
    if (!input || !keys.block) {
        husw_MemWipeFree(input, inLen, g);
        return RC_NO_MEMORY;
    }
    if (o.variant == 1) husw_MemCopy(input, encodedR, rLen, g);
    uint32_t zLen = flen;
    rc = c->field->ConvertToOS(c->field, S.get()->x, 1, &zLen, input + inLen - flen);
    if (!rc) rc = hu_KDFDerive(o.kdfId, inLen, input, o.info1Len, o.info1, keys.length, keys.block, g);
    husw_MemWipeFree(input, inLen, g);
    if (o.variant == 2) {
        keys.xorKey = keys.block;
        keys.macKey = keys.block + msgLen;
    } else {
        keys.macKey = keys.block;
        keys.xorKey = keys.block + mac.keyLen;
    }
    return rc;
}

uint32_t computeTag(const Options& o, const MacChoice& mac, const uint8_t* macKey, uint32_t cLen, const uint8_t* C,
                    uint8_t* tag, _kc_GlobalCtx g) {
    _kc_Key key = nullptr;
    _kc_Context ctx = nullptr;
    uint32_t rc = hu_MACKeySet(mac.toolkitId, mac.keyLen, macKey, &key, g);
    if (!rc) rc = hu_MACBegin(key, nullptr, &ctx, g);
    if (!rc) rc = hu_MACUpdate(ctx, cLen, C, g);
    if (!rc && o.info2Len) rc = hu_MACUpdate(ctx, o.info2Len, o.info2, g);
    if (!rc && o.variant == 1) {
        const uint8_t length[8] = {0,
                                   0,
                                   0,
                                   0,
                                   uint8_t(o.info2Len >> 24),
                                   uint8_t(o.info2Len >> 16),
                                   uint8_t(o.info2Len >> 8),
                                   uint8_t(o.info2Len)};
        rc = hu_MACUpdate(ctx, sizeof length, length, g);
    }
    if (ctx) {
        uint32_t endRc = hu_MACEnd(&ctx, mac.tagLen, rc ? nullptr : tag, g);
        if (!rc) rc = endRc;
    }
    if (key) hu_MACKeyDestroy(&key, g);
    return rc;
}

}  // namespace

uint32_t husw_ECIESKDFXOREncrypt(_kc_Params params, _kc_PublicKey pub, uint32_t variant, uint32_t cofactorFlag,
                                 uint32_t macId, uint32_t info2Len, const uint8_t* info2, uint32_t kdfId,
                                 uint32_t info1Len, const uint8_t* info1, uint32_t msgLen, const uint8_t* msg,
                                 uint32_t* ctLenInOut, uint8_t* ct, _kc_GlobalCtx g) {
    if (uint32_t rc = ecc_IesBufferCheck(ctLenInOut, msgLen, msg)) return rc;
    const Options o{variant, cofactorFlag, macId, info2Len, info2, kdfId, info1Len, info1};
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc = checkOptions(o, p, pub, RC_PUBLIC_KEY_MISSING)) return rc;
    if (ecc_public(pub)->tag != ECC_PUBLIC_KEY_TAG) return RC_PUBLIC_KEY_INVALID;
    const MacChoice* mac = macChoice(macId);
    if (!mac) return RC_MAC_ALGORITHM_UNSUPPORTED;
    const eca_CurveCtx* c = p->curve;
    uint32_t format = 0, pointSize = 0;
    ecc_PointFormat(c, p->mode, &format, &pointSize);
    const uint32_t total = mac->tagLen + pointSize + msgLen;
    if (!ct) {
        *ctLenInOut = total;
        return 0;
    }
    if (*ctLenInOut < total) return RC_OUTPUT_TOO_SMALL;
    _kc_PrivateKey k = nullptr;
    _kc_PublicKey R = nullptr;
    uint32_t rc = ecc_KeyGenOrSet(params, 0, nullptr, 0, nullptr, &k, &R, g);
    if (rc) return rc;
    Keys keys;
    rc = ecc_PointToOS(c, ecc_public(R)->Q, format, pointSize, ct);
    if (!rc) rc = deriveKeys(c, o, *mac, ecc_private(k)->d, ecc_public(pub)->Q, ct, pointSize, msgLen, keys, g);
    uint8_t* C = ct + pointSize;
    if (!rc) {
        for (uint32_t i = 0; i < msgLen; ++i) C[i] = uint8_t(msg[i] ^ keys.xorKey[i]);
        rc = computeTag(o, *mac, keys.macKey, msgLen, C, C + msgLen, g);
    }
    husw_MemWipeFree(keys.block, keys.length, g);
    ecc_KeysFree(&k, &R, c, g);
    if (rc) {
        ecc_Wipe(ct, total);
        return rc;
    }
    *ctLenInOut = total;
    return 0;
}

uint32_t husw_ECIESKDFXORDecrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t variant, uint32_t cofactorFlag,
                                 uint32_t macId, uint32_t info2Len, const uint8_t* info2, uint32_t kdfId,
                                 uint32_t info1Len, const uint8_t* info1, uint32_t ctLen, const uint8_t* ct,
                                 uint32_t* msgLenInOut, uint8_t* msg, _kc_GlobalCtx g) {
    if (uint32_t rc = ecc_IesBufferCheck(msgLenInOut, ctLen, ct)) return rc;
    const Options o{variant, cofactorFlag, macId, info2Len, info2, kdfId, info1Len, info1};
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc = checkOptions(o, p, priv, RC_PRIVATE_KEY_MISSING)) return rc;
    if (ecc_private(priv)->tag != ECC_PRIVATE_KEY_TAG) return RC_PRIVATE_KEY_INVALID;
    const MacChoice* mac = macChoice(macId);
    if (!mac) return RC_MAC_ALGORITHM_UNSUPPORTED;
    const eca_CurveCtx* c = p->curve;
    uint32_t pointSize = 0, msgLen = 0;
    if (uint32_t rc = ecc_IesCiphertextSplit(c, p->mode, ct, ctLen, mac->tagLen, &pointSize, &msgLen)) return rc;
    if (!msg) {
        *msgLenInOut = msgLen;
        return 0;
    }
    if (*msgLenInOut < msgLen) return RC_OUTPUT_TOO_SMALL;
    ecc_TempPoint R(c, g);
    if (!R.valid()) return RC_NO_MEMORY;
    uint32_t rc = ecc_PointFromOS(c, pointSize, ct, R.get());
    if (rc) return rc;
    Keys keys;
    uint8_t tag[64];
    const uint8_t* C = ct + pointSize;
    rc = deriveKeys(c, o, *mac, ecc_private(priv)->d, R.get(), ct, pointSize, msgLen, keys, g);
    if (!rc) rc = computeTag(o, *mac, keys.macKey, msgLen, C, tag, g);
    if (!rc && !ecc_EqualConstantTime(tag, C + msgLen, mac->tagLen)) rc = RC_MAC_MISMATCH;
    if (!rc) {
        for (uint32_t i = 0; i < msgLen; ++i) msg[i] = uint8_t(C[i] ^ keys.xorKey[i]);
        *msgLenInOut = msgLen;
    }
    husw_MemWipeFree(keys.block, keys.length, g);
    return rc;
}
