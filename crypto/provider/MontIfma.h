// Modular exponentiation with the processor's AVX-512 IFMA instructions: residues in 52-bit digits,
// one per 64-bit lane, multiplied with almost-Montgomery steps (results below 2m) and brought below
// m at the end. Callers check cpu_UseIfma() first.
#ifndef PAV_CRYPTO_PROVIDER_MONTIFMA_H
#define PAV_CRYPTO_PROVIDER_MONTIFMA_H

#include "crypto/provider/ModArith.h"

#include <cstdint>

// Whether a modulus of this many bits is one these routines take.
bool ifma_Takes(uint32_t bits);

// out (ke words) = x^e mod m for x below m (ke words) and e (eWords words, not zero). An exponent of
// more than 32 bits is secret: fixed windows over the modulus' length and every table entry read
// each time, as the portable code does. Yields once per window.
void ifma_ModExp(const rsa_ModCtx* ctx, const uint32_t* x, uint32_t eWords, const uint32_t* e, uint32_t* out,
                 _kc_YieldCtx yield);

// The same for two secret exponents at once (the halves of an RSA private operation), side by side so
// that each hides the other's latency; false, with nothing done, unless both moduli take as many
// digits and windows (and both exponents are secret).
bool ifma_ModExpPair(const rsa_ModCtx* ctx1, const uint32_t* x1, uint32_t e1Words, const uint32_t* e1, uint32_t* out1,
                     const rsa_ModCtx* ctx2, const uint32_t* x2, uint32_t e2Words, const uint32_t* e2, uint32_t* out2,
                     _kc_YieldCtx yield);

#endif
