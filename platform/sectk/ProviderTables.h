// Provider tables of the security toolkit: one typed record per table, entries in table order.
// Entry 0 is the table version where the table has one.
#ifndef ZEL_SECTK_PROVIDERTABLES_H
#define ZEL_SECTK_PROVIDERTABLES_H

#include "platform/sectk/types.h"

struct hu_SymCipherAesPtrs {
    uint32_t version;
    hu_ProvFn encrypt, decrypt, end, keyDestroy, paramsDestroy, begin, beginV2, encryptMsg, decryptMsg, paramsCreate,
        paramsGet, keyGen, keySet, keyGet, keyWrap, keyUnwrap, ccmStarAuthEncrypt, ccmStarAuthDecrypt, encryptKeyGen,
        encryptKeySet, decryptKeySet;
};

struct hu_AesCtxResetPtrs {
    uint32_t version;
    hu_ProvFn ctxReset;
};

// CCM and CCM* share the layout.
struct hu_AuthEncCcmPtrs {
    uint32_t version;
    hu_ProvFn keySet, keyDestroy, begin, authenticate, encrypt, decrypt, encryptEnd, decryptEnd, encryptMsg, decryptMsg;
};

struct hu_RngPtrs {
    uint32_t version;
    hu_RngCreateFn create;
    hu_RngDestroyFn destroy;
};

// Every hash family has the same table.
struct hu_HashPtrs {
    uint32_t version;
    hu_HashBeginFn begin;
    hu_HashHashFn hash;
    hu_HashEndFn end;
    hu_HashCtxResetFn ctxReset;
    hu_HashDigestGetFn digestGet;
    hu_HashCtxDuplicateFn ctxDuplicate;
    hu_HashMsgFn msg;
    hu_HashBeginNativeGetFn beginNativeGet;
    hu_HashHashFn hash2;
    hu_HashEndFn end2;
    hu_HashCtxResetFn ctxReset2;
    hu_HashDigestGetFn digestGet2;
};

// Number of curve identifiers that have a params creator slot (words 1 to 18).
constexpr unsigned HU_ECC_CURVE_SLOTS = 18;

struct hu_EccPtrs {
    uint32_t version;
    hu_ProvFn paramsCreate[HU_ECC_CURVE_SLOTS];  // index = curve identifier - 1
    hu_ProvFn paramsGet, paramsModeSet, paramsModeGet, paramsDestroy, keyGen, keySet, keyGet, keyExpand;
    hu_ProvFn toolkit27;  // the toolkit's own entry, kept as read
    hu_ProvFn keyPairCopy, keyDestroy, ecdsaNoHashSign, ecdsaNoHashVerify, ecdhCofacRawSharedGen, ecdhRawSharedGen,
        ecdhCofacSharedGen, ecdhKdfIeeeSharedGen, ecdhSharedGen, ecmqvSharedGen, ecmqvRawSharedGen, eciesEncrypt,
        eciesDecrypt, ecqvPubKeyReconstGen, ecqvPriKeyReconstGen, ecqvPriKeyDerive, ecqvPriKeyValidate, ecqvPubKeyConv;
};

struct hu_KeyPairConversionPtrs {
    uint32_t version;
    hu_ProvFn exportData, importData;
};

struct hu_EcnrPtrs {
    uint32_t version;
    hu_ProvFn noHashSign, noHashVerify;
};

struct hu_EcdhPtrs {
    uint32_t version;
    hu_ProvFn cofacRawXYSharedGen;
};

// Words 0 and 1, which the provider overwrites, carry no version.
struct hu_EciesPtrs {
    hu_ProvFn kdfXorEncrypt, kdfXorDecrypt;
};

struct hu_RsaPtrs {
    uint32_t version;
    hu_ProvFn paramsCreate, paramsGet, paramsDestroy, keySet, keyGen;
    hu_ProvFn toolkit6;  // the toolkit's own entry, kept as read
    hu_ProvFn keyGetV2, keyPairCopy, keyDestroy, privateEncrypt, publicDecrypt, pkcs1v15NoHashSign,
        pkcs1v15NoHashVerify, pkcs1v15SigPadExponent, pkcs1v15VerPadExponent, pkcs1v15Enc, pkcs1v15Dec;
    hu_ProvFn pssNoHashSign[5];    // SHA-1, SHA-224, SHA-256, SHA-384, SHA-512
    hu_ProvFn pssNoHashVerify[5];  // same order
    hu_ProvFn pkcs1v21Sha1Decrypt, pkcs1v21Sha1Encrypt;
};

struct hu_RsaKemRawPtrs {
    hu_ProvFn secretEncrypt, secretDecrypt;
};

struct hu_RsaNSizeGetPtrs {
    hu_ProvFn nSizeGet;
};

#endif
