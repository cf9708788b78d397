// PKCS #1 v1.5 encryption padding utilities of the security toolkit (EME-PKCS1-v1_5).
#ifndef ZEL_SECTK_RSAPADDING_H
#define ZEL_SECTK_RSAPADDING_H

#include "platform/sectk/types.h"

// block (k bytes) = 00 02 PS 00 msg, PS being k - 3 - msgLen non-zero bytes from the generator.
uint32_t hu_UtilRSAP1v15EncPad(_kc_RNGCtx rng, uint32_t msgLen, const uint8_t* msg, uint32_t k, uint8_t* block,
                               _kc_GlobalCtx globalCtx);

// Takes the message out of a decrypted block. Every malformed block gives RC_DECODING_FAILED, decided without
// branching on the padding bytes; a null msg only reports the length; a short buffer gets the length and
// RC_OUTPUT_TOO_SMALL.
uint32_t hu_UtilRSAP1v15DecDepad(uint32_t k, const uint8_t* block, uint32_t* msgLenInOut, uint8_t* msg,
                                 _kc_GlobalCtx globalCtx);

#endif
