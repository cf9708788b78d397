// Modular arithmetic for RSA over word arrays: modulus contexts (plain and Montgomery), reduction,
// products, exponentiation, inversion, GCD and small helpers of the prime search.
// Residues handed to and returned by a context's operations have rsa_ModCtxWords(ctx) words (the
// modulus word count rounded up to even); every operation takes and returns ordinary residues.
#ifndef PAV_CRYPTO_PROVIDER_MODARITH_H
#define PAV_CRYPTO_PROVIDER_MODARITH_H

#include "crypto/provider/Bignum.h"

constexpr uint32_t RSA_MOD_CTX_TAG = 0x8102;

struct rsa_ModCtx {
    uint32_t tag;
    uint32_t k;      // words of the modulus
    uint32_t bits;   // bit length of the modulus
    uint32_t ke;     // working word count: k rounded up to even
    uint32_t* m;     // the modulus, ke words
    uint32_t* w;     // 2^(32(k+1)) mod m
    uint32_t* minv;  // Montgomery: -m^-1 mod 2^(32 ke); null in a plain context
    uint32_t* r2;    // Montgomery: R^2 mod m with R = 2^(32 ke)
    z_MultFn mult;
    z_SquareFn square;
    void* platform;  // set by the platform's creation hook, if at all
};

inline uint32_t rsa_ModCtxWords(const rsa_ModCtx* ctx) { return ctx->ke; }

// Contexts: m has ceil(bits / 32) words.
uint32_t rsa_ModCtxCreate(uint32_t bits, const uint32_t* m, rsa_ModCtx** ctxOut, _kc_GlobalCtx globalCtx);
uint32_t rsa_MontCtxCreate(uint32_t bits, const uint32_t* m, rsa_ModCtx** ctxOut, _kc_GlobalCtx globalCtx);
uint32_t rsa_ModCtxDestroy(rsa_ModCtx** ctxInOut, _kc_GlobalCtx globalCtx);
// out (ke words) = 2^(32 words) mod m.
void rsa_PowerOfTwoMod(const rsa_ModCtx* ctx, uint32_t words, uint32_t* out);

// x (n words) = x mod m in place; the residue is in the low words, the words above are zeroed.
uint32_t rsa_ModReduce(const rsa_ModCtx* ctx, uint32_t n, uint32_t* x, uint32_t* scratch, _kc_GlobalCtx globalCtx);
uint32_t rsa_ModReduceLong(const rsa_ModCtx* ctx, uint32_t n, uint32_t* x, uint32_t* scratch, _kc_GlobalCtx globalCtx);
uint32_t rsa_ModReduceLongDispatch(const rsa_ModCtx* ctx, uint32_t n, uint32_t* x, uint32_t* scratch,
                                   _kc_GlobalCtx globalCtx);

uint32_t rsa_ModMult(const rsa_ModCtx* ctx, const uint32_t* a, const uint32_t* b, uint32_t* out, uint32_t* scratch,
                     _kc_GlobalCtx globalCtx);
uint32_t rsa_ModSquare(const rsa_ModCtx* ctx, const uint32_t* a, uint32_t* out, uint32_t* scratch,
                       _kc_GlobalCtx globalCtx);
uint32_t rsa_ModMultDispatch(const rsa_ModCtx* ctx, const uint32_t* a, const uint32_t* b, uint32_t* out,
                             uint32_t* scratch, _kc_GlobalCtx globalCtx);

// Montgomery product a b R^-1 mod m and square; inputs below m.
void rsa_MontMult(const rsa_ModCtx* ctx, const uint32_t* a, const uint32_t* b, uint32_t* out, uint32_t* scratch);
void rsa_MontSquare(const rsa_ModCtx* ctx, const uint32_t* a, uint32_t* out, uint32_t* scratch);
uint32_t rsa_MontMultDispatch(const rsa_ModCtx* ctx, const uint32_t* a, const uint32_t* b, uint32_t* out,
                              uint32_t* scratch, _kc_GlobalCtx globalCtx);

// The secret-exponent windows: rsa_ExpWindow bits of e from bit low up (bits past e read as zero),
// every bit read the same way.
constexpr uint32_t rsa_ExpWindow = 5;
uint32_t rsa_ExpWindowAt(const uint32_t* e, uint32_t eWords, uint32_t low);

// out = a^e mod m; a has n words, e has eWords words. Needs a Montgomery context.
uint32_t rsa_ModExp(const rsa_ModCtx* ctx, uint32_t n, const uint32_t* a, uint32_t eWords, const uint32_t* e,
                    uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx globalCtx);
uint32_t rsa_ModExpDispatch(const rsa_ModCtx* ctx, uint32_t n, const uint32_t* a, uint32_t eWords, const uint32_t* e,
                            uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx globalCtx);
uint32_t rsa_ModExpWord(const rsa_ModCtx* ctx, uint32_t n, const uint32_t* a, uint32_t e, uint32_t* out,
                        _kc_GlobalCtx globalCtx);
uint32_t rsa_ModExp2(const rsa_ModCtx* ctx, uint32_t eWords, const uint32_t* e, uint32_t* out, _kc_YieldCtx yield,
                     _kc_GlobalCtx globalCtx);

// out = a^-1 mod m (a has n words); RC_MODULUS_EVEN and out = 0 when there is none.
uint32_t rsa_ModInverse(const rsa_ModCtx* ctx, uint32_t n, const uint32_t* a, uint32_t* out, _kc_YieldCtx yield,
                        _kc_GlobalCtx globalCtx);
uint32_t rsa_ModInverseDispatch(const rsa_ModCtx* ctx, uint32_t n, const uint32_t* a, uint32_t* out, _kc_YieldCtx yield,
                                _kc_GlobalCtx globalCtx);
uint32_t rsa_InverseOf65537(const rsa_ModCtx* ctx, uint32_t* out, _kc_GlobalCtx globalCtx);

// Without a context.
uint32_t rsa_Gcd(uint32_t aWords, const uint32_t* a, uint32_t bWords, const uint32_t* b, uint32_t outWords,
                 uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx globalCtx);
int rsa_IsMinusOne(uint32_t n, uint32_t* y, const uint32_t* m);
void rsa_ResidueByWord(uint32_t n, const uint32_t* x, uint32_t d, uint32_t* out, uint32_t* scratch);

#endif
