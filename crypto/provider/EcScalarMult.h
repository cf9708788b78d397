// Scalar multiplication on prime-field curves: fixed-base comb (Lim-Lee) for points with a comb table,
// sliding windows over the NAF for any other point, and the two-term combinations of both.
#ifndef PAV_CRYPTO_PROVIDER_ECSCALARMULT_H
#define PAV_CRYPTO_PROVIDER_ECSCALARMULT_H

#include "crypto/provider/EcCurve.h"

// Comb table (eca_CombTable): word 0 the type, then v (2^h - 1) affine points, n words of x then n of y.
// Teeth h and blocks v by type - 1.
constexpr uint32_t ECA_COMB_TYPES = 2;
constexpr uint32_t ECA_COMB_TEETH[ECA_COMB_TYPES] = {3, 6};
constexpr uint32_t ECA_COMB_BLOCKS[ECA_COMB_TYPES] = {3, 8};

// Columns of a scalar: word c holds in bit i the scalar's bit i a + c.
struct eca_CombColumns {
    uint32_t teeth;
    uint32_t count;  // a; 0 when the scalar has no set bit below the order's bit length
    uint32_t* words;
};

void eca_combColumns(const eca_CurveCtx* c, const uint32_t* k, uint32_t h, eca_CombColumns* cols);
// NAF of a scalar of w words into 2 w + 1 zeroed words: 2 bits a digit, 01 = +1, 11 = -1.
void eca_nafRecode(uint32_t w, const uint32_t* k, uint32_t* naf);

uint32_t eca_combTableSize(const eca_CurveCtx* c, uint32_t type, uint32_t* sizeOut);
uint32_t eca_combTableCreate(const eca_CurveCtx* c, uint32_t type, eca_Point* P, _kc_GlobalCtx g);
uint32_t eca_combTableDestroy(const eca_CurveCtx* c, eca_Point* P, _kc_GlobalCtx g);

// Results: 0, RC_POINT_AT_INFINITY (R is then (0, 0)) or RC_NO_MEMORY.
uint32_t eca_fpCombMult(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g);
uint32_t eca_fpCombLinMult(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                           eca_Point* R, _kc_GlobalCtx g);
uint32_t eca_fpMult(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g);
uint32_t eca_fpLinMult(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                       eca_Point* R, uint32_t* x, _kc_GlobalCtx g);
uint32_t eca_linMultX(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                      eca_Point* R, uint32_t* x, _kc_GlobalCtx g);

// Jacobian result to affine R (canonical); R = (0, 0) when Q is at infinity.
void eca_toAffine(const eca_CurveCtx* c, const eca_JacPoint* Q, eca_Point* R);

#endif
