// Elliptic-curve schemes of the provider: key agreement and derivation, signatures, ECIES, ECQV.
#ifndef PAV_CRYPTO_PROVIDER_ECCSCHEMES_H
#define PAV_CRYPTO_PROVIDER_ECCSCHEMES_H

#include "platform/sectk/types.h"

// Key agreement: the shared secret is x of the shared point, field length bytes.
uint32_t husw_ECDHRawSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* secretLenInOut,
                               uint8_t* secret, _kc_GlobalCtx g);
uint32_t husw_ECDHCofacRawSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* secretLenInOut,
                                    uint8_t* secret, _kc_GlobalCtx g);
uint32_t husw_ECDHCofacRawXYSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* lengthInOut,
                                      uint8_t* x, uint8_t* y, _kc_GlobalCtx g);
uint32_t husw_ECDHSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t infoLen,
                            const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g);
uint32_t husw_ECDHCofacSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t infoLen,
                                 const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g);
uint32_t husw_ECDHKDFIEEESharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t infoLen,
                                   const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g);
uint32_t husw_ECMQVRawSharedGen(_kc_Params params, _kc_PrivateKey staticPriv, _kc_PrivateKey ephemeralPriv,
                                _kc_PublicKey ephemeralPub, _kc_PublicKey peerStaticPub, _kc_PublicKey peerEphemeralPub,
                                uint32_t* secretLenInOut, uint8_t* secret, _kc_GlobalCtx g);
uint32_t husw_ECMQVSharedGen(_kc_Params params, _kc_PrivateKey staticPriv, _kc_PrivateKey ephemeralPriv,
                             _kc_PublicKey ephemeralPub, _kc_PublicKey peerStaticPub, _kc_PublicKey peerEphemeralPub,
                             uint32_t infoLen, const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g);

// ANSI X9.63 KDF with SHA-1, and IEEE 1363 KDF1 with SHA-1 (20-byte keys only).
uint32_t husw_KDFANSISHA1Derive(uint32_t zLen, const uint8_t* z, uint32_t infoLen, const uint8_t* info, uint32_t keyLen,
                                uint8_t* key, _kc_GlobalCtx g);
uint32_t husw_KDFIEEEDerive(uint32_t zLen, const uint8_t* z, uint32_t infoLen, const uint8_t* info, uint32_t keyLen,
                            uint8_t* key, _kc_GlobalCtx g);

// Signatures on a digest; s comes before r in the argument lists.
uint32_t husw_ECDSANoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t digestLen, const uint8_t* digest,
                              uint32_t* sLen, uint8_t* s, uint32_t* rLen, uint8_t* r, _kc_GlobalCtx g);
uint32_t husw_ECDSANoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t digestLen, const uint8_t* digest,
                                uint32_t sLen, const uint8_t* s, uint32_t rLen, const uint8_t* r, uint32_t* resultOut,
                                _kc_GlobalCtx g);
uint32_t husw_ECNRNoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t digestLen, const uint8_t* digest,
                             uint32_t* sLen, uint8_t* s, uint32_t* rLen, uint8_t* r, _kc_GlobalCtx g);
uint32_t husw_ECNRNoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t digestLen, const uint8_t* digest,
                               uint32_t sLen, const uint8_t* s, uint32_t rLen, const uint8_t* r, uint32_t* resultOut,
                               _kc_GlobalCtx g);

// ECIES with the X9.63 KDF and HMAC-SHA1: R || C || T with a 20-byte tag.
uint32_t husw_ECIESEncrypt(_kc_Params params, _kc_PublicKey pub, uint32_t info1Len, const uint8_t* info1,
                           uint32_t info2Len, const uint8_t* info2, uint32_t msgLen, const uint8_t* msg,
                           uint32_t* ctLenInOut, uint8_t* ct, _kc_GlobalCtx g);
uint32_t husw_ECIESDecrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t info1Len, const uint8_t* info1,
                           uint32_t info2Len, const uint8_t* info2, uint32_t ctLen, const uint8_t* ct,
                           uint32_t* msgLenInOut, uint8_t* msg, _kc_GlobalCtx g);

// ECIES, configurable form: the toolkit's KDF (kdfId) and MAC (macId), variant 0, 1 (R in the KDF input,
// label length in the MAC) or 2 (XOR key first); ciphertext R || C || T.
uint32_t husw_ECIESKDFXOREncrypt(_kc_Params params, _kc_PublicKey pub, uint32_t variant, uint32_t cofactorFlag,
                                 uint32_t macId, uint32_t info2Len, const uint8_t* info2, uint32_t kdfId,
                                 uint32_t info1Len, const uint8_t* info1, uint32_t msgLen, const uint8_t* msg,
                                 uint32_t* ctLenInOut, uint8_t* ct, _kc_GlobalCtx g);
uint32_t husw_ECIESKDFXORDecrypt(_kc_Params params, _kc_PrivateKey priv, uint32_t variant, uint32_t cofactorFlag,
                                 uint32_t macId, uint32_t info2Len, const uint8_t* info2, uint32_t kdfId,
                                 uint32_t info1Len, const uint8_t* info1, uint32_t ctLen, const uint8_t* ct,
                                 uint32_t* msgLenInOut, uint8_t* msg, _kc_GlobalCtx g);

// Implicit certificates (SEC 4 ECQV).
uint32_t husw_ECQVPubKeyReconstGen(_kc_Params params, _kc_PublicKey A, _kc_PublicKey B, _kc_PublicKey* out,
                                   _kc_GlobalCtx g);
uint32_t husw_ECQVPriKeyReconstGen(_kc_Params params, _kc_PrivateKey a, _kc_PrivateKey k, uint32_t eLen,
                                   const uint8_t* e, _kc_PrivateKey* out, _kc_GlobalCtx g);
uint32_t husw_ECQVPriKeyDerive(_kc_Params params, _kc_PrivateKey k, _kc_PrivateKey r, uint32_t eLen, const uint8_t* e,
                               _kc_PrivateKey* out, _kc_GlobalCtx g);
uint32_t husw_ECQVPubKeyConv(_kc_Params params, _kc_PublicKey P, _kc_PublicKey Q, uint32_t eLen, const uint8_t* e,
                             _kc_PublicKey* out, _kc_GlobalCtx g);
uint32_t husw_ECQVPriKeyValidate(_kc_Params params, _kc_PrivateKey r, _kc_PublicKey A, _kc_PublicKey B, _kc_PublicKey C,
                                 uint32_t eLen, const uint8_t* e, uint32_t* resultOut, _kc_GlobalCtx g);

// HMAC-SHA1 contexts of the fixed ECIES form.
uint32_t ecc_HmacSha1Begin(uint32_t keyLen, const uint8_t* key, _kc_YieldCtx yield, _kc_Context* ctxOut,
                           _kc_GlobalCtx g);
uint32_t ecc_HmacSha1Update(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx g);
uint32_t ecc_HmacSha1End(_kc_Context* ctxInOut, uint32_t macLen, uint8_t* mac, _kc_GlobalCtx g);

#endif
