// Provider global context of the security toolkit and the calls that register provider tables into it.
#ifndef ZEL_SECTK_GLOBALCTX_H
#define ZEL_SECTK_GLOBALCTX_H

#include "platform/sectk/ProviderTables.h"

struct rsa_ModCtx;
struct eca_CurveCtx;
struct eca_Point;

// Platform replacements of elliptic-curve point operations; an empty slot runs the curve's own code.
struct hu_EccArithOverrides {
    uint32_t (*pointAdd)(const eca_CurveCtx* c, eca_Point* P, eca_Point* Q, eca_Point* R, _kc_GlobalCtx g);
    uint32_t (*pointMult)(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g);
    uint32_t (*pointLinMult)(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2,
                             eca_Point* P2, eca_Point* R, uint32_t* x, _kc_GlobalCtx g);
};

// Platform replacements of modular operations; an empty slot runs the provider's own code.
struct hu_ModArithOverrides {
    uint32_t (*ctxCreated)(rsa_ModCtx* ctx, _kc_GlobalCtx g);
    uint32_t (*ctxDestroyed)(rsa_ModCtx* ctx, _kc_GlobalCtx g);
    uint32_t (*modMult)(const rsa_ModCtx* ctx, const uint32_t* a, const uint32_t* b, uint32_t* out, uint32_t* scratch,
                        _kc_GlobalCtx g);
    uint32_t (*modInverse)(const rsa_ModCtx* ctx, uint32_t n, const uint32_t* a, uint32_t* out, _kc_YieldCtx yield,
                           _kc_GlobalCtx g);
    uint32_t (*modExp)(const rsa_ModCtx* ctx, uint32_t n, const uint32_t* a, uint32_t eWords, const uint32_t* e,
                       uint32_t* out, _kc_YieldCtx yield, _kc_GlobalCtx g);
    uint32_t (*reduceLong)(const rsa_ModCtx* ctx, uint32_t n, uint32_t* x, uint32_t* scratch, _kc_GlobalCtx g);
};

struct kc_GlobalCtxS {
    // Non-zero: memCtx is what the kc_ memory functions get; zero: they get the global context itself.
    uint32_t customMemory;
    void* memCtx;
    hu_SymCipherAesPtrs aes;
    hu_AesCtxResetPtrs aesCtxReset;
    hu_AuthEncCcmPtrs ccm;
    hu_AuthEncCcmPtrs ccmStar;
    hu_RngPtrs rng;
    hu_HashPtrs sha1;
    hu_HashPtrs sha224;
    hu_HashPtrs sha256;
    hu_HashPtrs sha384;
    hu_HashPtrs sha512;
    hu_EccPtrs ecc;
    hu_KeyPairConversionPtrs eccKeyPairConversion;
    hu_EcnrPtrs ecnr;
    hu_EcdhPtrs ecdh;
    hu_EciesPtrs ecies;
    hu_RsaPtrs rsa;
    hu_KeyPairConversionPtrs rsaKeyPairConversion;
    hu_RsaKemRawPtrs rsaKemRaw;
    hu_RsaNSizeGetPtrs rsaNSizeGet;
    hu_ModArithOverrides modArith;
    hu_EccArithOverrides eccArith;
};

// A context with empty tables, memory functions on the global context itself.
uint32_t hu_GlobalCtxCreateDefault(_kc_GlobalCtx* globalCtxOut);
uint32_t hu_GlobalCtxDestroy(_kc_GlobalCtx* globalCtxInOut);
// Hands memCtx to the memory functions instead of the global context.
uint32_t hu_GlobalCtxSetMemCtx(_kc_GlobalCtx globalCtx, void* memCtx);

// The memory context that the kc_ memory functions get for this global context.
void* hu_GlobalCtxMemCtx(_kc_GlobalCtx globalCtx);

// Set copies a table into the context, Get copies it out; a null context gives RC_GLOBAL_CONTEXT_MISSING,
// a null table RC_INPUT_MISSING / RC_OUTPUT_MISSING.
#define HU_GLOBALCTX_TABLES(X)                                                  \
    X(ProvSymCipherAes, hu_SymCipherAesPtrs, aes)                               \
    X(ProvAesCtxReset, hu_AesCtxResetPtrs, aesCtxReset)                         \
    X(ProvAuthEncCcm, hu_AuthEncCcmPtrs, ccm)                                   \
    X(ProvAuthEncCcmStar, hu_AuthEncCcmPtrs, ccmStar)                           \
    X(ProvRng, hu_RngPtrs, rng)                                                 \
    X(ProvHashSha1, hu_HashPtrs, sha1)                                          \
    X(ProvHashSha224, hu_HashPtrs, sha224)                                      \
    X(ProvHashSha256, hu_HashPtrs, sha256)                                      \
    X(ProvHashSha384, hu_HashPtrs, sha384)                                      \
    X(ProvHashSha512, hu_HashPtrs, sha512)                                      \
    X(ProvEcc, hu_EccPtrs, ecc)                                                 \
    X(ProvKeyPairConversionEcc, hu_KeyPairConversionPtrs, eccKeyPairConversion) \
    X(ProvEcnr, hu_EcnrPtrs, ecnr)                                              \
    X(ProvEcdh, hu_EcdhPtrs, ecdh)                                              \
    X(ProvEcies, hu_EciesPtrs, ecies)                                           \
    X(ProvRsa, hu_RsaPtrs, rsa)                                                 \
    X(ProvKeyPairConversionRsa, hu_KeyPairConversionPtrs, rsaKeyPairConversion) \
    X(RSAKEMRaw, hu_RsaKemRawPtrs, rsaKemRaw)                                   \
    X(RSANSizeGet, hu_RsaNSizeGetPtrs, rsaNSizeGet)                             \
    X(ModArith, hu_ModArithOverrides, modArith)                                 \
    X(EccArith, hu_EccArithOverrides, eccArith)

#define HU_DECLARE_TABLE(name, type, field)                                           \
    uint32_t hu_GlobalCtxSet##name##Ptrs(_kc_GlobalCtx globalCtx, const type* table); \
    uint32_t hu_GlobalCtxGet##name##Ptrs(_kc_GlobalCtx globalCtx, type* table);
HU_GLOBALCTX_TABLES(HU_DECLARE_TABLE)
#undef HU_DECLARE_TABLE

#endif
