// The provider set that the groups service registers on its toolkit contexts: the 521-bit prime curve
// (curve 17) with ECDSA and cofactor Diffie-Hellman, plus the calls the groups service makes that the
// other providers do not offer (yield contexts, HMAC-SHA-512).
#ifndef ZEL_SECTK_KCV56_H
#define ZEL_SECTK_KCV56_H

#include "platform/sectk/types.h"

constexpr uint32_t HU_CURVE_SECP521R1 = 17;
// hu_ECCKeySet: the public value is not a point of the curve.
constexpr uint32_t RC_POINT_NOT_ON_CURVE = 57630;
// hu_InitKcv56: the providers were initialised before; the context is ready.
constexpr uint32_t RC_KCV56_ALREADY_READY = 61453;
// hu_ECCParamsModeSet format that hands out raw (unhashed) agreement values.
constexpr uint32_t HU_ECC_MODE_RAW = 4;
// hu_ECCParamsModeSet format whose public keys hu_ECCKeyGet hands out uncompressed (0x04, x, y);
// otherwise they come compressed.
constexpr uint32_t HU_ECC_MODE_UNCOMPRESSED = 2;

// Registers curve 17 into the context's ECC table (it takes the table's shared entries over).
uint32_t hu_RegisterKcv56(_kc_GlobalCtx g);
// Checks that the hash, AES and generator tables the set relies on are present.
uint32_t hu_InitKcv56(_kc_GlobalCtx g);

uint32_t hu_YieldCreate(uint32_t (*callback)(void*), void* arg, _kc_YieldCtx* yieldOut, _kc_GlobalCtx g);
uint32_t hu_YieldDestroy(_kc_YieldCtx* yieldInOut, _kc_GlobalCtx g);

uint32_t hu_ECCKeyGet(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* privLen, uint8_t* privBuf,
                      uint32_t* pubLen, uint8_t* pubBuf, _kc_GlobalCtx g);

// ECDSA on a digest. The first value pair is r, the second s; null buffers return the lengths.
uint32_t hu_ECDSANoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t digestLen, const uint8_t* digest,
                            uint32_t* rLen, uint8_t* r, uint32_t* sLen, uint8_t* s, _kc_GlobalCtx g);
uint32_t hu_ECDSANoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t digestLen, const uint8_t* digest,
                              uint32_t rLen, const uint8_t* r, uint32_t sLen, const uint8_t* s, uint32_t* resultOut,
                              _kc_GlobalCtx g);
// Cofactor Diffie-Hellman with the ANSI X9.63 SHA-1 derivation of keyLen bytes.
uint32_t hu_ECDHCofacSharedGen(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t infoLen,
                               const uint8_t* info, uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g);

// HMAC-SHA-512 (RFC 2104) over the registered SHA-512 provider; macLen at most 64.
uint32_t hu_HMACSHA512Msg(uint32_t keyLen, const uint8_t* key, _kc_YieldCtx yield, uint32_t msgLen, const uint8_t* msg,
                          uint32_t macLen, uint8_t* mac, _kc_GlobalCtx g);

#endif
