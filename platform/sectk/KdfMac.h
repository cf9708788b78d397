// Key derivation and MAC services of the security toolkit, by the toolkit's algorithm identifiers.
#ifndef ZEL_SECTK_KDFMAC_H
#define ZEL_SECTK_KDFMAC_H

#include "platform/sectk/types.h"

// KDF identifiers: 2..6 ANSI X9.63 with SHA-1, SHA-224, SHA-256, SHA-384, SHA-512;
// 258..262 the single-step (concatenation) KDF of NIST SP 800-56A with the same hashes.
uint32_t hu_KDFDerive(uint32_t kdfId, uint32_t zLen, const uint8_t* z, uint32_t infoLen, const uint8_t* info,
                      uint32_t keyLen, uint8_t* key, _kc_GlobalCtx g);

// MAC identifiers: 4..8 HMAC with SHA-1, SHA-224, SHA-256, SHA-384, SHA-512; 516, 521, 522 AES-CMAC with
// 128, 192 and 256-bit keys.
uint32_t hu_MACKeySet(uint32_t macId, uint32_t keyLen, const uint8_t* key, _kc_Key* keyOut, _kc_GlobalCtx g);
uint32_t hu_MACKeyDestroy(_kc_Key* keyInOut, _kc_GlobalCtx g);
uint32_t hu_MACBegin(_kc_Key key, _kc_YieldCtx yield, _kc_Context* ctxOut, _kc_GlobalCtx g);
uint32_t hu_MACUpdate(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx g);
// Writes the first tagLen bytes of the MAC (at most its full length) and ends the context.
uint32_t hu_MACEnd(_kc_Context* ctxInOut, uint32_t tagLen, uint8_t* tag, _kc_GlobalCtx g);

#endif
