// ECC params objects for secp160r1: creation, mode and curve data.
#include "crypto/provider/EccParams.h"

#include "crypto/provider/EccPoint.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/OctetString.h"
#include "crypto/provider/Secp160r1.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

uint32_t ecc_FieldLength(const eca_CurveCtx* c) { return (c->field->bits + 7) / 8; }

uint32_t ecc_OrderLength(const eca_CurveCtx* c) { return (c->orderField->bits + 7) / 8; }

uint32_t husw_ECCsecp160r1_2ParamsCreate(_kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut, _kc_GlobalCtx g) {
    if (!paramsOut) return RC_PARAMS_OUT_MISSING;
    *paramsOut = nullptr;
    auto* p = static_cast<ecc_Params*>(husw_MemAllocZero(sizeof(ecc_Params), g));
    if (!p) return RC_NO_MEMORY;
    p->tag = ECC_PARAMS_TAG;
    p->mode = ECC_MODE_DEFAULT;
    p->rng = rng;
    uint32_t rc = ecc_Secp160r1CurveCreate(SECP160R1_COMB_G, &p->curve, g);
    if (rc) {
        husw_MemWipeFree(p, sizeof(ecc_Params), g);
        return rc;
    }
    p->curve->yield = yield;
    *paramsOut = reinterpret_cast<_kc_Params>(p);
    return 0;
}

uint32_t husw_ECCParamsDestroy(_kc_Params* paramsInOut, _kc_GlobalCtx g) {
    if (!paramsInOut) return RC_PARAMS_OUT_MISSING;
    ecc_Params* p = ecc_params(*paramsInOut);
    if (uint32_t rc = ecc_ParamsCheck(p)) return rc;
    if (p->curve) ecc_CurveFree(&p->curve, g);
    husw_MemWipeFree(p, sizeof(ecc_Params), g);
    *paramsInOut = nullptr;
    return 0;
}

uint32_t husw_ECCParamsModeSet(uint32_t strict, uint32_t format, _kc_Params params, _kc_GlobalCtx) {
    if (strict > 1 ||
        (format != ECC_FORMAT_UNCOMPRESSED && format != ECC_FORMAT_COMPRESSED && format != ECC_FORMAT_HYBRID))
        return RC_INPUT_INVALID;
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc = ecc_ParamsCheck(p)) return rc;
    p->mode = format | strict;
    return 0;
}

uint32_t husw_ECCParamsModeGet(_kc_Params params, uint32_t* strictOut, uint32_t* formatOut, _kc_GlobalCtx) {
    ecc_Params* p = ecc_params(params);
    if (uint32_t rc = ecc_ParamsCheck(p)) return rc;
    if (strictOut) *strictOut = p->mode & 1;
    if (formatOut) *formatOut = p->mode & 6;
    return 0;
}

namespace {

// One output of ParamsGet: the needed length is written; a given buffer that is too small ends the call.
struct Output {
    uint32_t* len;
    uint8_t* buf;
};

}  // namespace

uint32_t husw_ECCParamsGet(_kc_Params params, uint32_t* fieldTypeOut, uint32_t* pLen, uint8_t* p, uint32_t* seedLen,
                           uint8_t* seed, uint32_t* aLen, uint8_t* a, uint32_t* bLen, uint8_t* b, uint32_t* GLen,
                           uint8_t* G, uint32_t* nLen, uint8_t* n, uint32_t* hLen, uint8_t* h, uint32_t* oidLen,
                           uint8_t* oid, _kc_GlobalCtx) {
    ecc_Params* prm = ecc_params(params);
    if (uint32_t rc = ecc_ParamsCheck(prm)) return rc;
    const eca_CurveCtx* c = prm->curve;
    if (!c) return RC_PARAMS_OUT_MISSING;
    if (c->tag != ECA_CURVE_TAG) return RC_PARAMS_INVALID;
    if (fieldTypeOut) *fieldTypeOut = 3;  // prime field
    const fp_FieldCtx* f = c->field;
    const fp_FieldCtx* o = c->orderField;
    const uint32_t flen = ecc_FieldLength(c), olen = ecc_OrderLength(c);
    uint32_t format, gSize;
    ecc_PointFormat(c, prm->mode, &format, &gSize);
    const Output outputs[8] = {{pLen, p}, {seedLen, seed}, {aLen, a}, {bLen, b},
                               {GLen, G}, {nLen, n},       {hLen, h}, {oidLen, oid}};
    const uint32_t needed[8] = {flen, c->seed ? 20u : 0u, flen, flen, gSize, olen, olen, 7};
    for (int i = 0; i < 8; ++i) {
        const Output& out = outputs[i];
        if (!out.len) continue;
        const uint32_t have = *out.len;
        *out.len = needed[i];
        if (!out.buf) continue;
        if (have < needed[i]) return RC_OUTPUT_TOO_SMALL;
        switch (i) {
        case 0: z_ConvertToOS(1, uint32_t(f->words), f->modulus, flen, out.buf); break;
        case 1:
            for (uint32_t j = 0; j < needed[i]; ++j) out.buf[j] = c->seed[j];
            break;
        case 2: z_ConvertToOS(1, uint32_t(f->words), c->a, flen, out.buf); break;
        case 3: z_ConvertToOS(1, uint32_t(f->words), c->b, flen, out.buf); break;
        case 4: {
            uint32_t rc = ecc_PointToOS(c, c->basePoint, format, gSize, out.buf);
            if (rc) return rc;
            break;
        }
        case 5: z_ConvertToOS(1, uint32_t(o->words), o->modulus, olen, out.buf); break;
        case 6: z_ConvertToOS(1, uint32_t(o->words), c->cofactor, olen, out.buf); break;
        case 7:
            for (uint32_t j = 0; j < needed[i]; ++j) out.buf[j] = c->oid[j];
            break;
        }
    }
    return 0;
}

uint32_t ecc_ParamsCheck(const ecc_Params* p) {
    if (!p) return RC_PARAMS_MISSING;
    if (p->tag != ECC_PARAMS_TAG) return RC_PARAMS_INVALID;
    return 0;
}
