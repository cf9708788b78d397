#include "crypto/provider/Secp160r1.h"

#include "crypto/provider/Memory.h"
#include "platform/sectk/resultCodes.h"

// p = 2^160 - 2^31 - 1
const uint32_t SECP160R1_P[5] = {0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
const uint32_t SECP160R1_N[6] = {0xCA752257, 0xF927AED3, 0x0001F4C8, 0x00000000, 0x00000000, 0x00000001};
const uint32_t SECP160R1_A[5] = {0x7FFFFFFC, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
const uint32_t SECP160R1_B[5] = {0xC565FA45, 0x81D4D4AD, 0x65ACF89F, 0x54BD7A8B, 0x1C97BEFC};
const uint32_t SECP160R1_G[10] = {0x13CBFC82, 0x68C38BB9, 0x46646989, 0x8EF57328, 0x4A96B568,
                                  0x7AC5FB32, 0x04235137, 0x59DCC912, 0x3168947D, 0x23A62855};
const uint32_t SECP160R1_CF[6] = {1, 0, 0, 0, 0, 0};
const uint8_t SECP160R1_SEED[20] = {0x10, 0x53, 0xCD, 0xE4, 0x2C, 0x14, 0xD6, 0x96, 0xE6, 0x76,
                                    0x87, 0x56, 0x15, 0x17, 0x53, 0x3B, 0xF3, 0xF8, 0x33, 0x45};
const uint8_t SECP160R1_OID[7] = {0x06, 0x05, 0x2B, 0x81, 0x04, 0x00, 0x08};

namespace {

uint32_t newField(fp_FieldCtx** out, _kc_GlobalCtx g) {
    if (!out) return RC_PARAMS_OUT_MISSING;
    *out = static_cast<fp_FieldCtx*>(husw_MemAllocZero(sizeof(fp_FieldCtx), g));
    if (!*out) return RC_NO_MEMORY;
    (*out)->tag = FP_FIELD_TAG;
    (*out)->flag = 1;
    (*out)->ConvertToOS = ff_ConvertToOS;
    (*out)->Add = fp_AddGen;
    (*out)->Sub = fp_SubGen;
    (*out)->Mul = fp_MulGen;
    return 0;
}

}  // namespace

uint32_t ecc_Secp160r1PrimeField(fp_FieldCtx** out, _kc_GlobalCtx g) {
    uint32_t rc = newField(out, g);
    if (rc) return rc;
    fp_FieldCtx* f = *out;
    f->words = 5;
    f->bits = 160;
    f->modulus = SECP160R1_P;
    f->CarryRed = fp_CarryRed160a;
    f->BorrowRed = fp_BorrowRed160a;
    f->WordRed = fp_WordRed160a;
    f->SizeRed = fp_SizeRed160a;
    f->FinalRed = fp_FinalRed160a;
    f->SqrRoot = fp_SqrRoot160a;
    f->Inv = fp_invSpecific;
    f->Scl = fp_SclGen;
    f->Neg = fp_Neg5;
    f->Sqr = fp_SqrGen;
    f->IsZero = ff_IsZero5;
    f->IsUnity = ff_IsUnity5;
    f->SetToZero = ff_SetToZero5;
    f->SetToUnity = ff_SetToUnity5;
    f->IsEqual = ff_IsEqual5;
    f->Copy = ff_Copy5;
    return 0;
}

uint32_t ecc_Secp160r1OrderField(fp_FieldCtx** out, _kc_GlobalCtx g) {
    uint32_t rc = newField(out, g);
    if (rc) return rc;
    fp_FieldCtx* f = *out;
    f->words = 6;
    f->bits = 161;
    f->modulus = SECP160R1_N;
    f->CarryRed = fp_CarryRedGen;
    f->BorrowRed = fp_BorrowRedGen;
    f->WordRed = fp_WordRedGen;
    f->SizeRed = fp_SizeRedGen;
    f->FinalRed = fp_FinalRedGen;
    f->Inv = fp_InvGen;
    f->IsZero = ff_IsZero6;
    f->IsUnity = ff_IsUnity6;
    f->SetToZero = ff_SetToZero6;
    f->SetToUnity = ff_SetToUnity6;
    f->IsEqual = ff_IsEqual6;
    f->Copy = ff_Copy6;
    return 0;
}

uint32_t ecc_FieldFree(fp_FieldCtx** inOut, _kc_GlobalCtx g) {
    if (!inOut) return RC_PARAMS_OUT_MISSING;
    if (!*inOut) return RC_PARAMS_MISSING;
    husw_MemWipeFree(*inOut, sizeof(fp_FieldCtx), g);
    *inOut = nullptr;
    return 0;
}

uint32_t ecc_Secp160r1CurveCreate(const uint32_t* combTableG, eca_CurveCtx** out, _kc_GlobalCtx g) {
    if (!out) return RC_PARAMS_OUT_MISSING;
    *out = nullptr;
    fp_FieldCtx* field = nullptr;
    fp_FieldCtx* order = nullptr;
    uint32_t rc = ecc_Secp160r1PrimeField(&field, g);
    if (!rc) rc = ecc_Secp160r1OrderField(&order, g);
    if (!rc)
        rc = eca_fpCurveCreate(field, order, SECP160R1_A, SECP160R1_B, SECP160R1_G, SECP160R1_CF, combTableG,
                               SECP160R1_IDENTIFIER, SECP160R1_OID, SECP160R1_SEED, out, g);
    if (rc) {
        if (order) ecc_FieldFree(&order, g);
        if (field) ecc_FieldFree(&field, g);
        return rc;
    }
    (*out)->expansionCombType = SECP160R1_EXPANSION_COMB_TYPE;
    return 0;
}

uint32_t ecc_CurveFree(eca_CurveCtx** inOut, _kc_GlobalCtx g) {
    if (!inOut || !*inOut) return RC_PARAMS_MISSING;
    fp_FieldCtx* field = const_cast<fp_FieldCtx*>((*inOut)->field);
    fp_FieldCtx* order = const_cast<fp_FieldCtx*>((*inOut)->orderField);
    uint32_t rc = eca_fpCurveDestroy(inOut, g);
    if (rc) return rc;
    ecc_FieldFree(&field, g);
    ecc_FieldFree(&order, g);
    return 0;
}
