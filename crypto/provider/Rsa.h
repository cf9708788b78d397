// The in-process RSA provider: params and key objects, key generation and setting, the raw operations
// and the schemes behind the toolkit's RSA table.
#ifndef PAV_CRYPTO_PROVIDER_RSA_H
#define PAV_CRYPTO_PROVIDER_RSA_H

#include "crypto/provider/OctetString.h"
#include "platform/sectk/resultCodes.h"
#include "platform/sectk/types.h"

struct hash_Methods;

constexpr uint32_t RSA_PARAMS_TAG = 0x0103;
constexpr uint32_t RSA_PUBLIC_KEY_TAG = 0x0104;
constexpr uint32_t RSA_PRIVATE_KEY_TAG = 0x0105;

// Result codes of the RSA provider, beyond the toolkit's common ones.
constexpr uint32_t RC_HASH_METHODS_MISSING = 0xE12B;
constexpr uint32_t RC_MODULUS_SIZE_MISMATCH = 0xE704;
constexpr uint32_t RC_EXPONENT_TOO_LONG = 0xE706;

constexpr uint32_t RSA_MIN_BITS = 512;

struct RsaParams {
    uint32_t tag;
    uint32_t bits;  // modulus size
    uint32_t zero;
    _kc_RNGCtx rng;
    _kc_YieldCtx yield;
};

// Word arrays, least significant word first, inside one owned buffer.
struct RsaPublicKey {
    uint32_t tag;
    uint32_t bufferSize;  // bytes
    uint32_t eLen;        // bytes of e as given
    uint32_t eWords;
    uint32_t* e;
    uint32_t* n;
    uint32_t zero;
    uint32_t nBits;   // the modulus's real bit length
    uint32_t nWords;  // words of n, rounded up to even
};

struct RsaPrivateKey {
    uint32_t tag;
    uint32_t bufferSize;
    uint32_t pBits;
    uint32_t qBits;
    uint32_t nWords;  // words of n and d, rounded up to even
    uint32_t eLen;
    uint32_t eWords;
    uint32_t *n, *e, *d, *p, *q, *dP, *dQ, *qInv;
    uint32_t zero;
    uint32_t nBits;
    uint32_t pWords;  // words of p, dP and qInv
    uint32_t qWords;  // words of q and dQ
};

// Bytes of the modulus of a key: k = ceil(bits / 8).
inline uint32_t rsa_Bytes(uint32_t bits) { return (bits + 7) / 8; }

// Params
uint32_t husw_RSAParamsCreate(uint32_t bits, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut,
                              _kc_GlobalCtx g);
uint32_t husw_RSAParamsDestroy(_kc_Params* paramsInOut, _kc_GlobalCtx g);
uint32_t husw_RSAParamsGet(_kc_Params params, uint32_t* bitsOut, _kc_GlobalCtx g);
uint32_t rsa_ParamsRngGet(_kc_Params params, _kc_RNGCtx* rngOut);

// Keys
uint32_t husw_RSAKeyGen(_kc_Params params, uint32_t eLen, const uint8_t* e, _kc_PrivateKey* privOut,
                        _kc_PublicKey* pubOut, _kc_GlobalCtx g);
uint32_t husw_RSAKeySet(_kc_Params params, uint32_t eLen, const uint8_t* e, uint32_t nLen, const uint8_t* n,
                        uint32_t dLen, const uint8_t* d, uint32_t pLen, const uint8_t* p, uint32_t qLen,
                        const uint8_t* q, uint32_t dPLen, const uint8_t* dP, uint32_t dQLen, const uint8_t* dQ,
                        uint32_t qInvLen, const uint8_t* qInv, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                        _kc_GlobalCtx g);
uint32_t husw_RSAKeyGetV2(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* eLen, uint8_t* e,
                          uint32_t* nLen, uint8_t* n, uint32_t* dLen, uint8_t* d, uint32_t* pLen, uint8_t* p,
                          uint32_t* qLen, uint8_t* q, uint32_t* dPLen, uint8_t* dP, uint32_t* dQLen, uint8_t* dQ,
                          uint32_t* qInvLen, uint8_t* qInv, _kc_GlobalCtx g);
uint32_t husw_RSAKeyDestroy(_kc_Params params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut, _kc_GlobalCtx g);
uint32_t husw_RSANSizeGet(uint32_t pLen, const uint8_t* p, uint32_t qLen, const uint8_t* q, uint32_t* bitsOut,
                          _kc_GlobalCtx g);

// Key-pair copy, export and import (data format of the toolkit's utilities).
uint32_t husw_RSAKeyPairCopy(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, _kc_PrivateKey* privOut,
                             _kc_PublicKey* pubOut, _kc_GlobalCtx g);
uint32_t husw_RSAKeyPairExportData(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* dataLen,
                                   uint8_t* data, _kc_GlobalCtx g);
uint32_t husw_RSAKeyPairImportData(uint32_t dataLen, const uint8_t* data, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                   _kc_Params* paramsOut, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                                   _kc_GlobalCtx g);

// Raw operations on k-byte blocks.
uint32_t husw_RSAPrivateEncrypt(_kc_Params params, _kc_PrivateKey priv, const uint8_t* in, uint8_t* out,
                                _kc_GlobalCtx g);
uint32_t husw_RSAPublicDecrypt(_kc_Params params, _kc_PublicKey pub, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);

// PKCS #1 v1.5
uint32_t husw_RSAPKCS1v15Enc(_kc_Params params, _kc_PublicKey pub, uint32_t msgLen, const uint8_t* msg, uint32_t* ctLen,
                             uint8_t* ct, _kc_GlobalCtx g);
uint32_t husw_RSAPKCS1v15Dec(_kc_Params params, _kc_PrivateKey priv, uint32_t ctLen, const uint8_t* ct,
                             uint32_t* msgLen, uint8_t* msg, _kc_GlobalCtx g);
uint32_t husw_RSAPKCS1v15NoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                    const uint8_t* digest, uint32_t* sigLen, uint8_t* sig, _kc_GlobalCtx g);
uint32_t husw_RSAPKCS1v15NoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                      const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                      _kc_GlobalCtx g);
uint32_t husw_RSAPKCS1v15SigPadExponent(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                        const uint8_t* digest, uint32_t* sigLen, uint8_t* sig, _kc_GlobalCtx g);
uint32_t husw_RSAPKCS1v15VerPadExponent(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                        const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                        _kc_GlobalCtx g);

// PSS over each SHA family: the caller hands the digest of the message.
#define PAV_RSA_PSS_FAMILIES(X) \
    X(Sha1, SHA1, 20) X(Sha224, SHA224, 28) X(Sha256, SHA256, 32) X(Sha384, SHA384, 48) X(Sha512, SHA512, 64)
#define PAV_RSA_DECLARE_PSS(Name, NAME, hLen)                                                                         \
    uint32_t husw_RSAPSS##Name##NoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t saltLen,                  \
                                           uint32_t digestLen, const uint8_t* digest, uint32_t* sigLen, uint8_t* sig, \
                                           _kc_GlobalCtx g);                                                          \
    uint32_t husw_RSAPSS##Name##NoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t saltLen,                  \
                                             uint32_t digestLen, const uint8_t* digest, uint32_t sigLen,              \
                                             const uint8_t* sig, uint32_t* result, _kc_GlobalCtx g);
PAV_RSA_PSS_FAMILIES(PAV_RSA_DECLARE_PSS)
#undef PAV_RSA_DECLARE_PSS

// OAEP with SHA-1 (PKCS #1 v2.1)
uint32_t husw_RSAPKCS1v21SHA1Encrypt(_kc_Params params, _kc_PublicKey pub, uint32_t labelLen, const uint8_t* label,
                                     uint32_t msgLen, const uint8_t* msg, uint32_t* ctLen, uint8_t* ct,
                                     _kc_GlobalCtx g);
uint32_t husw_RSAPKCS1v21SHA1Decrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t labelLen, const uint8_t* label,
                                     uint32_t ctLen, const uint8_t* ct, uint32_t* msgLen, uint8_t* msg,
                                     _kc_GlobalCtx g);

// Raw RSA-KEM
uint32_t husw_RSAKEMRawSecretEncrypt(_kc_Params params, _kc_PublicKey pub, uint32_t* secretLen, uint8_t* secret,
                                     uint32_t* ctLen, uint8_t* ct, _kc_GlobalCtx g);
uint32_t husw_RSAKEMRawSecretDecrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t ctLen, const uint8_t* ct,
                                     uint32_t* secretLen, uint8_t* secret, _kc_GlobalCtx g);

// Internals
uint32_t rsa_PublicOp(_kc_Params params, _kc_PublicKey pub, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t rsa_PrivateOp(_kc_Params params, _kc_PrivateKey priv, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t rsa_OaepEncrypt(_kc_Params params, _kc_PublicKey pub, const hash_Methods* labelHash,
                         const hash_Methods* mgfHash, uint32_t labelLen, const uint8_t* label, uint32_t msgLen,
                         const uint8_t* msg, uint32_t* ctLen, uint8_t* ct, _kc_GlobalCtx g);
uint32_t rsa_OaepDecrypt(_kc_Params params, _kc_PrivateKey priv, const hash_Methods* labelHash,
                         const hash_Methods* mgfHash, uint32_t labelLen, const uint8_t* label, uint32_t ctLen,
                         const uint8_t* ct, uint32_t* msgLen, uint8_t* msg, _kc_GlobalCtx g);
uint32_t rsa_CompleteCrt(const RsaParams* params, RsaPrivateKey* key, uint32_t nWords, uint32_t dPLen,
                         const uint8_t* dP, uint32_t dQLen, const uint8_t* dQ, uint32_t qInvLen, const uint8_t* qInv,
                         _kc_GlobalCtx g);
uint32_t rsa_FactorFromExponents(RsaPrivateKey* key, const RsaParams* params, _kc_GlobalCtx g);
void rsa_SieveMark(uint32_t positions, uint32_t* table, uint32_t offset, uint32_t step);
uint32_t rsa_SieveNext(uint32_t positions, uint32_t* table, uint32_t* position);
// *isPrime = 1 when w (words, even) passes the Fermat test to base 2 and the Miller-Rabin rounds.
uint32_t rsa_ProbablePrime(const RsaParams* params, uint32_t words, const uint32_t* w, int* isPrime, _kc_GlobalCtx g);
uint32_t rsa_GeneratePrimes(const RsaParams* params, uint32_t bits, uint32_t eWords, const uint32_t* e, uint32_t pWords,
                            uint32_t* p, uint32_t qWords, uint32_t* q, uint32_t nWords, uint32_t* n, _kc_GlobalCtx g);
// Miller-Rabin rounds for a candidate of `bits` bits.
uint32_t rsa_MillerRabinRounds(uint32_t bits);
void z_fillDoubling(uint32_t words, uint32_t* out, uint32_t* state);

// The 2048 smallest primes, 2 first.
const uint32_t* prm_SmallPrimesTable();
constexpr uint32_t PRM_SMALL_PRIMES = 2048;

// Big-endian octets and word arrays: the octets are taken whole (leading zeros allowed); the output
// has exactly outLen bytes, RC_OUTPUT_TOO_SMALL when the value needs more.

#endif
