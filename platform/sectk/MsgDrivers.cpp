#include "platform/sectk/MsgDrivers.h"

uint32_t hu_UtilBlockMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t len,
                         const uint8_t* in, uint8_t* out, hu_AESBeginFn begin, hu_AESCryptFn crypt, hu_AESEndFn end,
                         _kc_GlobalCtx g) {
    _kc_Context ctx = nullptr;
    if (uint32_t rc = begin(params, key, ivLen, iv, &ctx, g)) return rc;
    uint32_t rc = crypt(ctx, len, in, out, g);
    uint32_t endRc = end(&ctx, g);
    return rc ? rc : endRc;
}
