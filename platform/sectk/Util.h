// Utility routines of the security toolkit that providers call back.
#ifndef ZEL_SECTK_UTIL_H
#define ZEL_SECTK_UTIL_H

#include "platform/sectk/types.h"

// One-shot digest through a family's Begin, Hash and End; the context is ended also when hashing fails.
uint32_t hu_UtilDigestMsg(hu_HashBeginFn begin, hu_HashHashFn hash, hu_HashEndFn end, uint32_t digestLen,
                          _kc_YieldCtx yield, uint32_t length, const uint8_t* data, uint8_t* digest,
                          _kc_GlobalCtx globalCtx);

// The Begin entry of the registered SHA-1 / SHA-256 provider.
uint32_t hu_UtilSHA1BeginNativeGet(hu_HashBeginFn* beginOut, _kc_GlobalCtx globalCtx);
uint32_t hu_UtilSHA256BeginNativeGet(hu_HashBeginFn* beginOut, _kc_GlobalCtx globalCtx);

#endif
