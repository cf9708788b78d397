// Unsigned multi-precision integers as arrays of 32-bit words, least significant word first.
// The routines keep no state and trust their arguments unless said; the caller sizes every array.
#ifndef PAV_CRYPTO_PROVIDER_BIGNUM_H
#define PAV_CRYPTO_PROVIDER_BIGNUM_H

#include "platform/sectk/types.h"

// Elementary operations
void z_copy(uint32_t n, const uint32_t* src, uint32_t* dst);
void z_setToZero(uint32_t n, uint32_t* a);
void z_setToOne(uint32_t n, uint32_t* a);
int z_isZero(uint32_t n, const uint32_t* a);
int z_isOne(uint32_t n, const uint32_t* a);
int z_compare(uint32_t n, const uint32_t* a, const uint32_t* b);
int z_compareDiffSize(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b);
uint32_t z_increment(uint32_t n, uint32_t* a);
uint32_t z_decrement(uint32_t n, uint32_t* a);
uint32_t z_incrementFrom(uint32_t i, uint32_t n, uint32_t* a);
uint32_t z_decrementFrom(uint32_t i, uint32_t n, uint32_t* a);
void z_negate(uint32_t n, uint32_t* a);
void z_mult32(uint32_t x, uint32_t y, uint32_t* high, uint32_t* low);
uint32_t z_bitLength(uint32_t n, const uint32_t* a, uint32_t* top);
void z_setBitLength(uint32_t n, uint32_t k, uint32_t* a);
void z_shiftLeft(uint32_t n, uint32_t s, uint32_t* a);
uint32_t z_shiftRight(uint32_t n, uint32_t s, uint32_t* a);
uint32_t z_addDiffSize(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, uint32_t* result);
uint32_t z_subDiffSize(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, uint32_t* result);
// Big-endian byte strings; result has max(na, nb) bytes and may be a or b.
uint32_t z_addBytesBigEndian(uint32_t na, const uint8_t* a, uint32_t nb, const uint8_t* b, uint8_t* result);

// Products
typedef void (*z_MultFn)(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t nr, uint32_t* result);
typedef void (*z_SquareFn)(uint32_t n, const uint32_t* a, uint32_t nr, uint32_t* result);

void z_multByWord(const uint32_t* a, uint32_t w, uint32_t* result, uint32_t n);
uint32_t z_multAddWord(uint32_t n, const uint32_t* a, uint32_t w, uint32_t* acc);
void z_multSameSize(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t nr, uint32_t* result);
void z_multUnrolled(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t nr, uint32_t* result);
void z_multLowUnrolled(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t nr, uint32_t* result);
void z_multHighUnrolled(uint32_t n, const uint32_t* a, const uint32_t* b, uint32_t nr, uint32_t* result);
uint32_t z_multPartial(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, uint32_t nr, uint32_t* result);
void z_square(uint32_t n, const uint32_t* a, uint32_t nr, uint32_t* result);
void z_squareUnrolled(uint32_t n, const uint32_t* a, uint32_t nr, uint32_t* result);
z_MultFn z_multSelect(uint32_t n);
z_SquareFn z_squareSelect(uint32_t n);

// Division and inverses
uint32_t z_divideExact(uint32_t na, const uint32_t* a, uint32_t nb, const uint32_t* b, uint32_t nq, uint32_t* q,
                       _kc_YieldCtx yield, _kc_GlobalCtx globalCtx);
uint32_t z_inverseMod2k(const uint32_t* a, uint32_t bits, uint32_t* scratch, uint32_t* out, _kc_GlobalCtx globalCtx);
int z_almostInverse(uint32_t n, uint32_t* a, const uint32_t* m, uint32_t* work, _kc_YieldCtx yield);
uint32_t z_modInverse(uint32_t na, const uint32_t* a, uint32_t n, const uint32_t* m, uint32_t* out, uint32_t* work,
                      _kc_YieldCtx yield, _kc_GlobalCtx globalCtx);

// Calls the yield context's callback when the context is present and carries its tag.
void z_yield(_kc_YieldCtx yield);

#endif
