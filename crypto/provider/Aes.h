// The in-process AES provider: params, keys and cipher contexts behind the toolkit's AES entry
// points, plus RFC 3394 key wrap.
#pragma once
#include "platform/sectk/AesModes.h"
#include "platform/sectk/resultCodes.h"
#include "platform/sectk/types.h"

#include <cstddef>
#include <cstdint>

enum : uint32_t {
    AES_TAG_PARAMS = 0x3200,
    AES_TAG_KEY_ENCRYPT = 0x3201,
    AES_TAG_KEY_DECRYPT = 0x3202,
    AES_TAG_KEY_BOTH = 0x3203,
    AES_TAG_CONTEXT = 0x3204,
};

// Modes, bits 0 to 6 of the mode word.
enum : uint32_t {
    AES_MODE_NONE = 0,
    AES_MODE_ECB = 1,
    AES_MODE_CBC = 2,
    AES_MODE_CFB128 = 3,
    AES_MODE_OFB = 4,
    AES_MODE_KEY_WRAP = 5,
    AES_MODE_CFB8 = 6,
    AES_MODE_CTR = 7,
    AES_MODE_XTS = 8,
};

struct AesParams {
    uint32_t tag;
    _kc_RNGCtx rng;
    _kc_YieldCtx yield;
    uint32_t mode;
    uint32_t blockBits;
    uint32_t blockWords;
};

struct AesKey {
    uint32_t tag;
    uint32_t bits;
    uint32_t bytes;
    uint8_t* buffer;  // key bytes, then the schedules
    uint32_t rounds;
    uint32_t scheduleWords;
    uint32_t* encSchedule;    // null for a decryption-only key
    uint32_t* decSchedule;    // null for an encryption-only key
    uint32_t decInverted;     // decSchedule holds the inverse cipher's schedule
    uint32_t* tweakSchedule;  // XTS only
};

struct AesContext {
    uint32_t tag;
    uint32_t mode;
    AesParams* params;
    uint32_t reserved;
    AesKey* key;
    hu_AESModeState state;
};

uint32_t husw_AESParamsCreate(uint32_t mode, uint32_t blockBits, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* params,
                              _kc_GlobalCtx g);
uint32_t husw_AESParamsCreate_Bug8699BC(uint32_t mode, uint32_t blockBits, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                        _kc_Params* params, _kc_GlobalCtx g);
uint32_t husw_AESParamsGet(_kc_Params params, uint32_t* mode, uint32_t* blockBits, _kc_GlobalCtx g);
uint32_t husw_AESParamsDestroy(_kc_Params* params, _kc_GlobalCtx g);

uint32_t husw_AESKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* keyValue, _kc_Key* key, _kc_GlobalCtx g);
uint32_t husw_AESEncryptKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* keyValue, _kc_Key* key,
                               _kc_GlobalCtx g);
uint32_t husw_AESDecryptKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* keyValue, _kc_Key* key,
                               _kc_GlobalCtx g);
uint32_t husw_AESKeyGen(_kc_Params params, uint32_t keyBits, _kc_Key* key, _kc_GlobalCtx g);
uint32_t husw_AESEncryptKeyGen(_kc_Params params, uint32_t keyBits, _kc_Key* key, _kc_GlobalCtx g);
uint32_t husw_AESKeyGet(_kc_Params params, _kc_Key key, uint32_t* keyLen, uint8_t* keyValue, _kc_GlobalCtx g);
uint32_t husw_AESKeyDestroy(_kc_Params params, _kc_Key* key, _kc_GlobalCtx g);

uint32_t husw_AESBeginV2(_kc_Params params, _kc_Key key, uint32_t mode, uint32_t ivLen, const uint8_t* iv,
                         _kc_Context* ctx, _kc_GlobalCtx g);
uint32_t husw_AESBegin(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, _kc_Context* ctx,
                       _kc_GlobalCtx g);
uint32_t husw_AESCtxReset(uint32_t ivLen, const uint8_t* iv, _kc_Context ctx, _kc_GlobalCtx g);
uint32_t husw_AESEncrypt(_kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t husw_AESDecrypt(_kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t husw_AESEnd(_kc_Context* ctx, _kc_GlobalCtx g);
uint32_t husw_AESEncryptMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t len,
                            const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t husw_AESDecryptMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t len,
                            const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);

uint32_t husw_AESKeyWrap(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLen,
                         uint8_t* out, _kc_GlobalCtx g);
uint32_t husw_AESKeyUnwrap(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLen,
                           uint8_t* out, _kc_GlobalCtx g);

// Internal: makes the key's decryption schedule the inverse cipher's (`inverse`) or the forward one.
uint32_t aes_PrepareDecryption(AesKey* key, bool inverse);
