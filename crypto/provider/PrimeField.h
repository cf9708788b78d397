// Prime-field arithmetic: a field context holds the modulus and the table of its operations.
// Elements are word arrays (least significant word first) kept lazily reduced: congruent to the
// true value and below 2^(32 n), but possibly at or above the modulus until FinalRed.
#ifndef PAV_CRYPTO_PROVIDER_PRIMEFIELD_H
#define PAV_CRYPTO_PROVIDER_PRIMEFIELD_H

#include "platform/sectk/types.h"

constexpr uint32_t FP_FIELD_TAG = 0xA001;
// Largest word count an element may have; points keep coordinates in slots of this size.
constexpr int FP_MAX_WORDS = 18;

struct fp_FieldCtx;

struct fp_FieldCtx {
    uint32_t tag;
    int32_t words;
    uint32_t bits;
    const uint32_t* modulus;
    uint32_t reserved;
    uint32_t (*ConvertToOS)(const fp_FieldCtx* f, uint32_t* a, uint32_t pad, uint32_t* lenInOut, uint8_t* out);
    void (*CarryRed)(const fp_FieldCtx* f, uint32_t* a);
    void (*BorrowRed)(const fp_FieldCtx* f, uint32_t* a);
    void (*WordRed)(const fp_FieldCtx* f, uint32_t* a);
    void (*SizeRed)(const fp_FieldCtx* f, uint32_t* a, uint32_t* r);
    void (*FinalRed)(const fp_FieldCtx* f, uint32_t* a);
    uint32_t (*SqrRoot)(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r, _kc_YieldCtx yield);
    uint32_t (*Inv)(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r);
    void (*Add)(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r);
    void (*Sub)(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r);
    void (*Scl)(const fp_FieldCtx* f, const uint32_t* a, uint32_t k, uint32_t* r);
    void (*Mul)(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r);
    void (*Neg)(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r);
    void (*Sqr)(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r);
    int (*IsZero)(const fp_FieldCtx* f, uint32_t* a);
    int (*IsUnity)(const fp_FieldCtx* f, uint32_t* a);
    void (*SetToZero)(const fp_FieldCtx* f, uint32_t* a);
    void (*SetToUnity)(const fp_FieldCtx* f, uint32_t* a);
    int (*IsEqual)(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b);
    void (*Copy)(const fp_FieldCtx* f, const uint32_t* src, uint32_t* dst);
    void (*char2Op)();  // fields of characteristic two only; null here
    uint32_t flag;
};

// Operations specialised for p = 2^160 - 2^31 - 1 (5 words).
void fp_CarryRed160a(const fp_FieldCtx* f, uint32_t* a);
void fp_BorrowRed160a(const fp_FieldCtx* f, uint32_t* a);
void fp_WordRed160a(const fp_FieldCtx* f, uint32_t* a);
void fp_SizeRed160a(const fp_FieldCtx* f, uint32_t* a, uint32_t* r);
void fp_FinalRed160a(const fp_FieldCtx* f, uint32_t* a);
uint32_t fp_SqrRoot160a(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r, _kc_YieldCtx yield);
uint32_t fp_invSpecific(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r);
void fp_Neg5(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r);

// Operations for any modulus, from its words and bit length.
void fp_CarryRedGen(const fp_FieldCtx* f, uint32_t* a);
void fp_BorrowRedGen(const fp_FieldCtx* f, uint32_t* a);
void fp_WordRedGen(const fp_FieldCtx* f, uint32_t* a);
void fp_SizeRedGen(const fp_FieldCtx* f, uint32_t* a, uint32_t* r);
void fp_FinalRedGen(const fp_FieldCtx* f, uint32_t* a);
uint32_t fp_InvGen(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r);
void fp_AddGen(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r);
void fp_SubGen(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r);
void fp_SclGen(const fp_FieldCtx* f, const uint32_t* a, uint32_t k, uint32_t* r);
void fp_MulGen(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b, uint32_t* r);
void fp_SqrGen(const fp_FieldCtx* f, const uint32_t* a, uint32_t* r);

// Kaliski's almost inverse: x = a^-1 2^k mod the modulus; returns k, or -1 when a shares a factor with it.
int fp_almostInverse(const fp_FieldCtx* f, const uint32_t* a, uint32_t* x);

// Tests, setters and conversion; the tests apply FinalRed to their argument in place.
uint32_t ff_ConvertToOS(const fp_FieldCtx* f, uint32_t* a, uint32_t pad, uint32_t* lenInOut, uint8_t* out);
int ff_IsZero5(const fp_FieldCtx* f, uint32_t* a);
int ff_IsZero6(const fp_FieldCtx* f, uint32_t* a);
int ff_IsUnity5(const fp_FieldCtx* f, uint32_t* a);
int ff_IsUnity6(const fp_FieldCtx* f, uint32_t* a);
void ff_SetToZero5(const fp_FieldCtx* f, uint32_t* a);
void ff_SetToZero6(const fp_FieldCtx* f, uint32_t* a);
void ff_SetToUnity5(const fp_FieldCtx* f, uint32_t* a);
void ff_SetToUnity6(const fp_FieldCtx* f, uint32_t* a);
int ff_IsEqual5(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b);
int ff_IsEqual6(const fp_FieldCtx* f, const uint32_t* a, const uint32_t* b);
void ff_Copy5(const fp_FieldCtx* f, const uint32_t* src, uint32_t* dst);
void ff_Copy6(const fp_FieldCtx* f, const uint32_t* src, uint32_t* dst);

#endif
