#include "platform/huutil/msg_drivers.h"

#include <cstring>

uint32_t hu_UtilBlockMsg(_kc_Params params, _kc_Key key, size_t ivLen, const unsigned char* iv, size_t len,
                         const unsigned char* in, unsigned char* out, hu_BlockBeginFunc begin,
                         hu_BlockCryptFunc crypt, hu_BlockEndFunc end, _kc_GlobalCtx g) {
  _kc_Context ctx = nullptr;
  if (uint32_t rc = begin(params, key, ivLen, iv, &ctx, g)) return rc;
  uint32_t rc = crypt(ctx, len, in, out, g);
  uint32_t endRc = end(&ctx, g);
  return rc ? rc : endRc;
}

uint32_t hu_UtilAuthEncEncryptMsg(_kc_Params params, _kc_Key key, size_t nonceLen, const unsigned char* nonce,
                                  size_t aadLen, const unsigned char* aad, size_t msgLen, const unsigned char* msg,
                                  size_t tagLen, unsigned char* tag, unsigned char* out, const hu_AuthEncFuncs* f,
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

uint32_t hu_UtilAuthEncDecryptMsg(_kc_Params params, _kc_Key key, size_t nonceLen, const unsigned char* nonce,
                                  size_t aadLen, const unsigned char* aad, size_t msgLen, const unsigned char* msg,
                                  size_t tagLen, const unsigned char* tag, unsigned char* out,
                                  const hu_AuthEncFuncs* f, _kc_GlobalCtx g) {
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
