// SEC 2 secp160r1: constants, its two field contexts and its curve context.
#ifndef PAV_CRYPTO_PROVIDER_SECP160R1_H
#define PAV_CRYPTO_PROVIDER_SECP160R1_H

#include "crypto/provider/EcCurve.h"

// Integers as 32-bit words, least significant first.
extern const uint32_t SECP160R1_P[5];
extern const uint32_t SECP160R1_N[6];
extern const uint32_t SECP160R1_A[5];
extern const uint32_t SECP160R1_B[5];
extern const uint32_t SECP160R1_G[10];  // x, then y
extern const uint32_t SECP160R1_CF[6];
extern const uint8_t SECP160R1_SEED[20];
extern const uint8_t SECP160R1_OID[7];  // DER: tag, length, 1.3.132.0.8
// Type-2 comb table of G (eca_CombTable), computed in advance.
extern const uint32_t SECP160R1_COMB_G[5041];

constexpr uint32_t SECP160R1_IDENTIFIER = 7;
// Comb-table type built when a public key is expanded.
constexpr uint32_t SECP160R1_EXPANSION_COMB_TYPE = 2;

uint32_t ecc_Secp160r1PrimeField(fp_FieldCtx** out, _kc_GlobalCtx g);
uint32_t ecc_Secp160r1OrderField(fp_FieldCtx** out, _kc_GlobalCtx g);
uint32_t ecc_FieldFree(fp_FieldCtx** inOut, _kc_GlobalCtx g);
// The curve context with both field contexts; combTableG null builds one without G's table.
uint32_t ecc_Secp160r1CurveCreate(const uint32_t* combTableG, eca_CurveCtx** out, _kc_GlobalCtx g);
// Destroys the curve context and then its two field contexts.
uint32_t ecc_CurveFree(eca_CurveCtx** inOut, _kc_GlobalCtx g);

#endif
