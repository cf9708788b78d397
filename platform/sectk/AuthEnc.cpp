#include "platform/sectk/AuthEnc.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

namespace {

const hu_AuthEncCcmPtrs* table(uint32_t algorithm, _kc_GlobalCtx g) {
    if (algorithm == HU_AUTHENC_CCM) return &g->ccm;
    if (algorithm == HU_AUTHENC_CCM_STAR) return &g->ccmStar;
    return nullptr;
}

}  // namespace

// Each entry point hands its arguments unchanged to the algorithm's registered entry.
#define HU_AUTHENC_DISPATCH(algorithm, entry, type, ...) \
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;            \
    const hu_AuthEncCcmPtrs* t = table(algorithm, g);    \
    if (!t) return RC_MODE_UNSUPPORTED;                  \
    if (!t->entry) return RC_PROVIDER_MISSING;           \
    return reinterpret_cast<type>(t->entry)(__VA_ARGS__, g);

uint32_t hu_AuthEncKeySet(_kc_Params params, uint32_t algorithm, _kc_Key aesKey, _kc_Key* keyOut, _kc_GlobalCtx g){
    HU_AUTHENC_DISPATCH(algorithm, keySet, hu_AuthEncKeySetFn, params, aesKey, keyOut)}

uint32_t hu_AuthEncKeyDestroy(uint32_t algorithm, _kc_Key* keyInOut, _kc_GlobalCtx g){
    HU_AUTHENC_DISPATCH(algorithm, keyDestroy, hu_AuthEncKeyDestroyFn, keyInOut)}

uint32_t hu_AuthEncBegin(uint32_t algorithm, _kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                         uint32_t aadLen, uint32_t payloadLen, uint32_t tagLen, _kc_Context* ctxOut,
                         _kc_GlobalCtx g){HU_AUTHENC_DISPATCH(algorithm, begin, hu_AuthEncBeginFn, params, key,
                                                              nonceLen, nonce, aadLen, payloadLen, tagLen, ctxOut)}

uint32_t
    hu_AuthEncAuthenticate(uint32_t algorithm, _kc_Context ctx, uint32_t length, const uint8_t* aad, _kc_GlobalCtx g){
        HU_AUTHENC_DISPATCH(algorithm, authenticate, hu_AuthEncAuthenticateFn, ctx, length, aad)}

uint32_t
    hu_AuthEncEncrypt(uint32_t algorithm, _kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out,
                      _kc_GlobalCtx g){HU_AUTHENC_DISPATCH(algorithm, encrypt, hu_AuthEncCryptFn, ctx, length, in, out)}

uint32_t
    hu_AuthEncDecrypt(uint32_t algorithm, _kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out,
                      _kc_GlobalCtx g){HU_AUTHENC_DISPATCH(algorithm, decrypt, hu_AuthEncCryptFn, ctx, length, in, out)}

uint32_t
    hu_AuthEncEncryptEnd(uint32_t algorithm, _kc_Context* ctxInOut, uint32_t tagLen, uint8_t* tag, _kc_GlobalCtx g){
        HU_AUTHENC_DISPATCH(algorithm, encryptEnd, hu_AuthEncEncryptEndFn, ctxInOut, tagLen, tag)}

uint32_t hu_AuthEncDecryptEnd(uint32_t algorithm, _kc_Context* ctxInOut, uint32_t tagLen, const uint8_t* tag,
                              _kc_GlobalCtx g){
    HU_AUTHENC_DISPATCH(algorithm, decryptEnd, hu_AuthEncDecryptEndFn, ctxInOut, tagLen, tag)}

uint32_t hu_AuthEncEncryptMsg(_kc_Params params, uint32_t algorithm, _kc_Key key, uint32_t nonceLen,
                              const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad, uint32_t msgLen,
                              const uint8_t* msg, uint32_t tagLen, uint8_t* tag, uint8_t* out, _kc_GlobalCtx g){
    HU_AUTHENC_DISPATCH(algorithm, encryptMsg, hu_AuthEncEncryptMsgFn, params, algorithm, key, nonceLen, nonce, aadLen,
                        aad, msgLen, msg, tagLen, tag, out)}

uint32_t hu_AuthEncDecryptMsg(_kc_Params params, uint32_t algorithm, _kc_Key key, uint32_t nonceLen,
                              const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad, uint32_t msgLen,
                              const uint8_t* msg, uint32_t tagLen, const uint8_t* tag, uint8_t* out, _kc_GlobalCtx g) {
    HU_AUTHENC_DISPATCH(algorithm, decryptMsg, hu_AuthEncDecryptMsgFn, params, algorithm, key, nonceLen, nonce, aadLen,
                        aad, msgLen, msg, tagLen, tag, out)
}
