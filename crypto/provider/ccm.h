// AES-CCM (SP 800-38C, RFC 3610) and CCM* (IEEE 802.15.4, also without a tag) over two toolkit
// cipher contexts on one AES key: CBC for the MAC, CTR for the payload.
#pragma once
#include "crypto/provider/kc.h"

#include <cstddef>
#include <cstdint>

enum : uint32_t {
  CCM_TAG_KEY = 0x6000,
  CCM_STAR_TAG_KEY = 0x6001,
  CCM_TAG_CONTEXT = 0x6003,
  CCM_STAR_TAG_CONTEXT = 0x6004,
};

// Algorithm identifier of CCM* for the toolkit's authenticated-encryption key set.
constexpr uint32_t CCM_STAR_ALGORITHM = 2;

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
  unsigned char partial[16];
  unsigned char macValue[16];
  unsigned char s0[16];
};

#define PAV_CCM_DECLARE(Name)                                                                                  \
  uint32_t husw_AuthEnc##Name##KeySet(_kc_Params params, _kc_Key aesKey, _kc_Key* key, _kc_GlobalCtx g);       \
  uint32_t husw_AuthEnc##Name##KeyDestroy(_kc_Key* key, _kc_GlobalCtx g);                                      \
  uint32_t husw_AuthEnc##Name##Begin(_kc_Params params, _kc_Key key, size_t nonceLen, const unsigned char* nonce, \
                                     size_t aadLen, size_t payloadLen, size_t tagLen, _kc_Context* ctx,         \
                                     _kc_GlobalCtx g);                                                          \
  uint32_t husw_AuthEnc##Name##Authenticate(_kc_Context ctx, size_t len, const unsigned char* aad,              \
                                            _kc_GlobalCtx g);                                                   \
  uint32_t husw_AuthEnc##Name##Encrypt(_kc_Context ctx, size_t len, const unsigned char* in, unsigned char* out, \
                                       _kc_GlobalCtx g);                                                        \
  uint32_t husw_AuthEnc##Name##Decrypt(_kc_Context ctx, size_t len, const unsigned char* in, unsigned char* out, \
                                       _kc_GlobalCtx g);                                                        \
  uint32_t husw_AuthEnc##Name##EncryptEnd(_kc_Context* ctx, size_t tagLen, unsigned char* tag, _kc_GlobalCtx g); \
  uint32_t husw_AuthEnc##Name##DecryptEnd(_kc_Context* ctx, size_t tagLen, const unsigned char* tag,            \
                                          _kc_GlobalCtx g);                                                     \
  uint32_t husw_AuthEnc##Name##EncryptMsg(_kc_Params params, uint32_t algorithm, _kc_Key key, size_t nonceLen,  \
                                          const unsigned char* nonce, size_t aadLen, const unsigned char* aad,  \
                                          size_t msgLen, const unsigned char* msg, size_t tagLen,               \
                                          unsigned char* tag, unsigned char* out, _kc_GlobalCtx g);             \
  uint32_t husw_AuthEnc##Name##DecryptMsg(_kc_Params params, uint32_t algorithm, _kc_Key key, size_t nonceLen,  \
                                          const unsigned char* nonce, size_t aadLen, const unsigned char* aad,  \
                                          size_t msgLen, const unsigned char* msg, size_t tagLen,               \
                                          const unsigned char* tag, unsigned char* out, _kc_GlobalCtx g);

PAV_CCM_DECLARE(Ccm)
PAV_CCM_DECLARE(CcmStar)
#undef PAV_CCM_DECLARE

// CCM* in one call through the AES table: `out` receives the cipher text followed by the tag.
uint32_t husw_AESCCMStarAuthEncrypt(_kc_Params params, _kc_Key aesKey, size_t nonceLen, const unsigned char* nonce,
                                    size_t aadLen, const unsigned char* aad, size_t msgLen, const unsigned char* msg,
                                    size_t tagLen, unsigned char* out, _kc_GlobalCtx g);
// `in` holds the cipher text followed by the tag; `out` receives `inLen - tagLen` bytes.
uint32_t husw_AESCCMStarAuthDecrypt(_kc_Params params, _kc_Key aesKey, size_t nonceLen, const unsigned char* nonce,
                                    size_t aadLen, const unsigned char* aad, size_t inLen, const unsigned char* in,
                                    size_t tagLen, unsigned char* out, _kc_GlobalCtx g);
