#include "platform/sectk/MsgDrivers.h"

#include "platform/sectk/resultCodes.h"

#include <cstring>

uint32_t hu_UtilBlockMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t len,
                         const uint8_t* in, uint8_t* out, hu_AESBeginFn begin, hu_AESCryptFn crypt, hu_AESEndFn end,
                         _kc_GlobalCtx g) {
    _kc_Context ctx = nullptr;
    if (uint32_t rc = begin(params, key, ivLen, iv, &ctx, g)) return rc;
    uint32_t rc = crypt(ctx, len, in, out, g);
    uint32_t endRc = end(&ctx, g);
    return rc ? rc : endRc;
}

uint32_t hu_UtilAuthEncEncryptMsg(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                                  uint32_t aadLen, const uint8_t* aad, uint32_t msgLen, const uint8_t* msg,
                                  uint32_t tagLen, uint8_t* tag, uint8_t* out, const hu_AuthEncFuncs* f,
                                  _kc_GlobalCtx g) {
    _kc_Context ctx = nullptr;
    if (uint32_t rc = f->begin(params, key, nonceLen, nonce, aadLen, msgLen, tagLen, &ctx, g)) return rc;
    uint32_t rc = f->authenticate(ctx, aadLen, aad, g);
    if (rc == RC_SUCCESS) rc = f->crypt(ctx, msgLen, msg, out, g);
    if (rc != RC_SUCCESS) {
        // Finish with the right tag length so that the context is released; its result is moot.
        f->encryptEnd(&ctx, tagLen, nullptr, g);
        return rc;
    }
    return f->encryptEnd(&ctx, tagLen, tag, g);
}

uint32_t hu_UtilAuthEncDecryptMsg(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                                  uint32_t aadLen, const uint8_t* aad, uint32_t msgLen, const uint8_t* msg,
                                  uint32_t tagLen, const uint8_t* tag, uint8_t* out, const hu_AuthEncFuncs* f,
                                  _kc_GlobalCtx g) {
    _kc_Context ctx = nullptr;
    if (uint32_t rc = f->begin(params, key, nonceLen, nonce, aadLen, msgLen, tagLen, &ctx, g)) return rc;
    uint32_t rc = f->authenticate(ctx, aadLen, aad, g);
    if (rc == RC_SUCCESS) rc = f->crypt(ctx, msgLen, msg, out, g);
    if (rc != RC_SUCCESS) {
        f->encryptEnd(&ctx, tagLen, nullptr, g);
    } else {
        rc = f->decryptEnd(&ctx, tagLen, tag, g);
    }
    // Plaintext that failed authentication must not reach the caller.
    if (rc != RC_SUCCESS && out != nullptr && msgLen != 0) std::memset(out, 0, msgLen);
    return rc;
}
