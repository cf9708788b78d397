// AES-CCM (SP 800-38C, RFC 3610) and CCM* (IEEE 802.15.4, also without a tag) over two toolkit
// cipher contexts on one AES key: CBC for the MAC, CTR for the payload.
#pragma once
#include "platform/sectk/resultCodes.h"
#include "platform/sectk/types.h"

#include <cstddef>
#include <cstdint>

enum : uint32_t {
    CCM_TAG_KEY = 0x6000,
    CCM_STAR_TAG_KEY = 0x6001,
    CCM_TAG_CONTEXT = 0x6003,
    CCM_STAR_TAG_CONTEXT = 0x6004,
};

struct CcmKey {
    uint32_t tag;
    _kc_Key aesKey;  // not owned
};

struct CcmContext {
    uint32_t tag;
    _kc_Params params;
    _kc_Context mac;  // CBC with a zero IV; null when the tag length is 0
    _kc_Context ctr;  // CTR from counter block A0
    CcmKey* key;
    uint64_t aadCount;
    uint64_t payloadCount;
    uint64_t aadLen;
    uint64_t payloadLen;
    uint32_t tagLen;
    uint32_t phase;  // 1 associated data, 2 payload
    uint32_t partialCount;
    uint8_t partial[16];
    uint8_t macValue[16];
    uint8_t s0[16];
};

#define PAV_CCM_DECLARE(Name)                                                                                         \
    uint32_t husw_AuthEnc##Name##KeySet(_kc_Params params, _kc_Key aesKey, _kc_Key* key, _kc_GlobalCtx g);            \
    uint32_t husw_AuthEnc##Name##KeyDestroy(_kc_Key* key, _kc_GlobalCtx g);                                           \
    uint32_t husw_AuthEnc##Name##Begin(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,       \
                                       uint32_t aadLen, uint32_t payloadLen, uint32_t tagLen, _kc_Context* ctx,       \
                                       _kc_GlobalCtx g);                                                              \
    uint32_t husw_AuthEnc##Name##Authenticate(_kc_Context ctx, uint32_t len, const uint8_t* aad, _kc_GlobalCtx g);    \
    uint32_t husw_AuthEnc##Name##Encrypt(_kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out,              \
                                         _kc_GlobalCtx g);                                                            \
    uint32_t husw_AuthEnc##Name##Decrypt(_kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out,              \
                                         _kc_GlobalCtx g);                                                            \
    uint32_t husw_AuthEnc##Name##EncryptEnd(_kc_Context* ctx, uint32_t tagLen, uint8_t* tag, _kc_GlobalCtx g);        \
    uint32_t husw_AuthEnc##Name##DecryptEnd(_kc_Context* ctx, uint32_t tagLen, const uint8_t* tag, _kc_GlobalCtx g);  \
    uint32_t husw_AuthEnc##Name##EncryptMsg(_kc_Params params, uint32_t algorithm, _kc_Key key, uint32_t nonceLen,    \
                                            const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad,                \
                                            uint32_t msgLen, const uint8_t* msg, uint32_t tagLen, uint8_t* tag,       \
                                            uint8_t* out, _kc_GlobalCtx g);                                           \
    uint32_t husw_AuthEnc##Name##DecryptMsg(_kc_Params params, uint32_t algorithm, _kc_Key key, uint32_t nonceLen,    \
                                            const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad,                \
                                            uint32_t msgLen, const uint8_t* msg, uint32_t tagLen, const uint8_t* tag, \
                                            uint8_t* out, _kc_GlobalCtx g);

PAV_CCM_DECLARE(Ccm)
PAV_CCM_DECLARE(CcmStar)
#undef PAV_CCM_DECLARE

// CCM* in one call through the AES table: `out` receives the cipher text followed by the tag.
uint32_t husw_AESCCMStarAuthEncrypt(_kc_Params params, _kc_Key aesKey, uint32_t nonceLen, const uint8_t* nonce,
                                    uint32_t aadLen, const uint8_t* aad, uint32_t msgLen, const uint8_t* msg,
                                    uint32_t tagLen, uint8_t* out, _kc_GlobalCtx g);
// `in` holds the cipher text followed by the tag; `out` receives `inLen - tagLen` bytes.
uint32_t husw_AESCCMStarAuthDecrypt(_kc_Params params, _kc_Key aesKey, uint32_t nonceLen, const uint8_t* nonce,
                                    uint32_t aadLen, const uint8_t* aad, uint32_t inLen, const uint8_t* in,
                                    uint32_t tagLen, uint8_t* out, _kc_GlobalCtx g);
