// The toolkit's driver that runs a provider's begin, process and end functions as one call.
#ifndef ZEL_SECTK_MSGDRIVERS_H
#define ZEL_SECTK_MSGDRIVERS_H

#include "platform/sectk/SymCipher.h"
#include "platform/sectk/types.h"

// Begin, one encrypt or decrypt call, end; the context is ended also when the middle step fails.
uint32_t hu_UtilBlockMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t length,
                         const uint8_t* in, uint8_t* out, hu_AESBeginFn begin, hu_AESCryptFn crypt, hu_AESEndFn end,
                         _kc_GlobalCtx g);

#endif
