#include "crypto/provider/Aes.h"

#include "crypto/provider/AesCipher.h"
#include "crypto/provider/AesNi.h"
#include "crypto/provider/CpuFeatures.h"
#include "crypto/provider/Memory.h"
#include "platform/sectk/MsgDrivers.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/resultCodes.h"

namespace {

constexpr uint32_t kModeMask = 0x7F;
// Selects a counter routine that nothing here defines; refused wherever it appears.
constexpr uint32_t kAltCounterBit = 0x80;
constexpr uint32_t kCtrModeWordLimit = 0x8100;

bool isKeyTag(uint32_t tag) {
    return tag == AES_TAG_KEY_ENCRYPT || tag == AES_TAG_KEY_DECRYPT || tag == AES_TAG_KEY_BOTH;
}

bool canEncrypt(const AesKey* k) { return k->tag == AES_TAG_KEY_ENCRYPT || k->tag == AES_TAG_KEY_BOTH; }
bool canDecrypt(const AesKey* k) { return k->tag == AES_TAG_KEY_DECRYPT || k->tag == AES_TAG_KEY_BOTH; }

// Mode word checks shared by params creation and begin: unknown modes, the alternative counter
// routine, a counter wider than a block, an XTS unit that is not whole blocks.
uint32_t checkModeWord(uint32_t word) {
    uint32_t mode = word & kModeMask;
    if (mode > AES_MODE_XTS || (word & kAltCounterBit)) return RC_MODE_UNSUPPORTED;
    if (mode == AES_MODE_CTR && word >= kCtrModeWordLimit) return RC_MODE_UNSUPPORTED;
    if (mode == AES_MODE_XTS) {
        uint32_t unit = word >> 8;
        if (unit < 16 || unit % 16 != 0) return RC_MODE_UNSUPPORTED;
    }
    return RC_SUCCESS;
}

// The inverse cipher serves decryption in ECB, CBC and XTS; the other modes decrypt forwards.
bool decryptsInverse(uint32_t mode) { return mode == AES_MODE_ECB || mode == AES_MODE_CBC || mode == AES_MODE_XTS; }

uint32_t scheduleCount(const AesKey* k) {
    return (k->encSchedule ? 1 : 0) + (k->decSchedule && k->decSchedule != k->encSchedule ? 1 : 0) +
           (k->tweakSchedule ? 1 : 0);
}

uint32_t bufferSize(const AesKey* k) { return k->bytes + scheduleCount(k) * k->scheduleWords * sizeof(uint32_t); }

void freeKey(AesKey* k, _kc_GlobalCtx g) {
    if (k->buffer) {
        husw_MemSet(k->buffer, 0, bufferSize(k), g);
        husw_MemFree(k->buffer, g);
    }
    husw_MemSet(k, 0, sizeof *k, g);
    husw_MemFree(k, g);
}

// Creates a key of `tag` from `value`, or from random bytes when `value` is null.
uint32_t createKey(_kc_Params params, uint32_t keyBits, const uint8_t* value, uint32_t tag, _kc_Key* out,
                   _kc_GlobalCtx g) {
    AesParams* p = reinterpret_cast<AesParams*>(params);
    if (p == nullptr) return RC_PARAMS_MISSING;
    if (out == nullptr) return RC_KEY_OUT_MISSING;
    if (p->tag != AES_TAG_PARAMS) return RC_PARAMS_INVALID;
    bool xts = (p->mode & kModeMask) == AES_MODE_XTS;
    uint32_t dataBits = xts ? keyBits / 2 : keyBits;
    if (xts ? (keyBits != 256 && keyBits != 512) : aes_Rounds(keyBits) == 0) return RC_KEY_LENGTH_UNSUPPORTED;

    AesKey* k = static_cast<AesKey*>(husw_MemAlloc(sizeof(AesKey), g));
    if (k == nullptr) return RC_NO_MEMORY;
    husw_MemSet(k, 0, sizeof *k, g);
    k->tag = tag;
    k->bits = static_cast<uint32_t>(keyBits);
    k->bytes = static_cast<uint32_t>(keyBits / 8);
    k->rounds = aes_Rounds(dataBits);
    k->scheduleWords = 4 * (k->rounds + 1);
    uint32_t schedules = (tag == AES_TAG_KEY_BOTH ? 2 : 1) + (xts ? 1 : 0);
    uint32_t size = k->bytes + schedules * k->scheduleWords * sizeof(uint32_t);
    k->buffer = static_cast<uint8_t*>(husw_MemAlloc(size, g));
    if (k->buffer == nullptr) {
        freeKey(k, g);
        return RC_NO_MEMORY;
    }
    husw_MemSet(k->buffer, 0, size, g);
    uint32_t* next = reinterpret_cast<uint32_t*>(k->buffer + k->bytes);
    if (tag != AES_TAG_KEY_DECRYPT) {
        k->encSchedule = next;
        next += k->scheduleWords;
    }
    if (tag != AES_TAG_KEY_ENCRYPT) {
        k->decSchedule = next;
        next += k->scheduleWords;
    }
    if (xts) k->tweakSchedule = next;

    if (value != nullptr) {
        husw_MemCopy(k->buffer, value, k->bytes, g);
    } else if (p->rng == nullptr) {
        freeKey(k, g);
        return RC_NO_RNG;
    } else if (uint32_t rc = hu_RngGetBytes(p->rng, k->bytes, k->buffer, g)) {
        freeKey(k, g);
        return rc;
    }

    uint32_t* first = k->encSchedule ? k->encSchedule : k->decSchedule;
    uint32_t rc = aes_ExpandKey(k->buffer, dataBits, first);
    if (rc == RC_SUCCESS && tag == AES_TAG_KEY_BOTH) {
        husw_MemCopy(k->decSchedule, k->encSchedule, k->scheduleWords * sizeof(uint32_t), g);
    }
    if (rc == RC_SUCCESS && xts) rc = aes_ExpandKey(k->buffer + k->bytes / 2, dataBits, k->tweakSchedule);
    if (rc != RC_SUCCESS) {
        freeKey(k, g);
        return rc;
    }
    k->decInverted = 0;
    *out = reinterpret_cast<_kc_Key>(k);
    return RC_SUCCESS;
}

uint32_t createParams(uint32_t mode, uint32_t blockBits, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* out,
                      _kc_GlobalCtx g) {
    if (out == nullptr) return RC_PARAMS_OUT_MISSING;
    *out = nullptr;
    uint32_t wanted = (mode & kModeMask) == AES_MODE_KEY_WRAP ? 64 : 128;
    if (blockBits != wanted) return RC_BLOCK_LENGTH_UNSUPPORTED;
    AesParams* p = static_cast<AesParams*>(husw_MemAlloc(sizeof(AesParams), g));
    if (p == nullptr) return RC_NO_MEMORY;
    husw_MemSet(p, 0, sizeof *p, g);
    if (uint32_t rc = checkModeWord(mode)) {
        husw_MemFree(p, g);
        return rc;
    }
    p->tag = AES_TAG_PARAMS;
    p->rng = rng;
    p->yield = yield;
    p->mode = mode;
    p->blockBits = static_cast<uint32_t>(blockBits);
    p->blockWords = static_cast<uint32_t>(blockBits / 32);
    *out = reinterpret_cast<_kc_Params>(p);
    return RC_SUCCESS;
}

uint32_t checkCrypt(AesContext* c, uint32_t len, const uint8_t* in, uint8_t* out) {
    if (c == nullptr) return RC_CONTEXT_MISSING;
    if (len != 0 && in == nullptr) return RC_INPUT_MISSING;
    if (len != 0 && out == nullptr) return RC_OUTPUT_MISSING;
    if (c->tag != AES_TAG_CONTEXT) return RC_CONTEXT_INVALID;
    return RC_SUCCESS;
}

AesBlockKey record(const uint32_t* schedule, uint32_t rounds) { return AesBlockKey{nullptr, schedule, rounds}; }

}  // namespace

uint32_t aes_PrepareDecryption(AesKey* k, bool inverse) {
    if (k->decSchedule == nullptr || (k->decInverted != 0) == inverse) return RC_SUCCESS;
    if (inverse) {
        aes_InvertSchedule(k->decSchedule, k->rounds);
    } else if (k->encSchedule) {
        for (uint32_t i = 0; i < k->scheduleWords; ++i) k->decSchedule[i] = k->encSchedule[i];
    } else {
        uint32_t dataBits = k->tweakSchedule ? k->bits / 2 : k->bits;
        if (uint32_t rc = aes_ExpandKey(k->buffer, dataBits, k->decSchedule)) return rc;
    }
    k->decInverted = inverse ? 1 : 0;
    return RC_SUCCESS;
}

uint32_t husw_AESParamsCreate(uint32_t mode, uint32_t blockBits, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* params,
                              _kc_GlobalCtx g) {
    return createParams(mode, blockBits, rng, yield, params, g);
}

uint32_t husw_AESParamsCreate_Bug8699BC(uint32_t mode, uint32_t blockBits, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                        _kc_Params* params, _kc_GlobalCtx g) {
    return createParams(mode | kAltCounterBit, blockBits, rng, yield, params, g);
}

uint32_t husw_AESParamsGet(_kc_Params params, uint32_t* mode, uint32_t* blockBits, _kc_GlobalCtx) {
    const AesParams* p = reinterpret_cast<const AesParams*>(params);
    if (p == nullptr) return RC_PARAMS_MISSING;
    if (mode == nullptr && blockBits == nullptr) return RC_OUTPUT_MISSING;
    if (p->tag != AES_TAG_PARAMS) return RC_PARAMS_INVALID;
    if (mode) *mode = p->mode;
    if (blockBits) *blockBits = p->blockBits;
    return RC_SUCCESS;
}

uint32_t husw_AESParamsDestroy(_kc_Params* params, _kc_GlobalCtx g) {
    if (params == nullptr) return RC_PARAMS_OUT_MISSING;
    AesParams* p = reinterpret_cast<AesParams*>(*params);
    if (p == nullptr) return RC_PARAMS_MISSING;
    if (p->tag != AES_TAG_PARAMS) return RC_PARAMS_INVALID;
    husw_MemSet(p, 0, sizeof *p, g);
    husw_MemFree(p, g);
    *params = nullptr;
    return RC_SUCCESS;
}

uint32_t husw_AESKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* key, _kc_GlobalCtx g) {
    if (value == nullptr) return RC_INPUT_MISSING;
    return createKey(params, keyBits, value, AES_TAG_KEY_BOTH, key, g);
}

uint32_t husw_AESEncryptKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* key,
                               _kc_GlobalCtx g) {
    if (value == nullptr) return RC_INPUT_MISSING;
    return createKey(params, keyBits, value, AES_TAG_KEY_ENCRYPT, key, g);
}

uint32_t husw_AESDecryptKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* key,
                               _kc_GlobalCtx g) {
    if (value == nullptr) return RC_INPUT_MISSING;
    return createKey(params, keyBits, value, AES_TAG_KEY_DECRYPT, key, g);
}

uint32_t husw_AESKeyGen(_kc_Params params, uint32_t keyBits, _kc_Key* key, _kc_GlobalCtx g) {
    return createKey(params, keyBits, nullptr, AES_TAG_KEY_BOTH, key, g);
}

uint32_t husw_AESEncryptKeyGen(_kc_Params params, uint32_t keyBits, _kc_Key* key, _kc_GlobalCtx g) {
    return createKey(params, keyBits, nullptr, AES_TAG_KEY_ENCRYPT, key, g);
}

uint32_t husw_AESKeyGet(_kc_Params, _kc_Key key, uint32_t* keyLen, uint8_t* value, _kc_GlobalCtx g) {
    const AesKey* k = reinterpret_cast<const AesKey*>(key);
    if (k == nullptr) return RC_KEY_MISSING;
    if (keyLen == nullptr) return RC_LENGTH_OUT_MISSING;
    if (!isKeyTag(k->tag)) return RC_KEY_INVALID;
    if (value != nullptr) {
        if (*keyLen < k->bytes) {
            *keyLen = k->bytes;
            return RC_OUTPUT_TOO_SMALL;
        }
        husw_MemCopy(value, k->buffer, k->bytes, g);
    }
    *keyLen = k->bytes;
    return RC_SUCCESS;
}

uint32_t husw_AESKeyDestroy(_kc_Params params, _kc_Key* key, _kc_GlobalCtx g) {
    const AesParams* p = reinterpret_cast<const AesParams*>(params);
    if (p == nullptr) return RC_PARAMS_MISSING;
    if (key == nullptr) return RC_KEY_OUT_MISSING;
    AesKey* k = reinterpret_cast<AesKey*>(*key);
    if (k == nullptr) return RC_KEY_MISSING;
    if (p->tag != AES_TAG_PARAMS) return RC_PARAMS_INVALID;
    if (!isKeyTag(k->tag)) return RC_KEY_INVALID;
    freeKey(k, g);
    *key = nullptr;
    return RC_SUCCESS;
}

uint32_t husw_AESBeginV2(_kc_Params params, _kc_Key key, uint32_t mode, uint32_t ivLen, const uint8_t* iv,
                         _kc_Context* ctx, _kc_GlobalCtx g) {
    AesParams* p = reinterpret_cast<AesParams*>(params);
    AesKey* k = reinterpret_cast<AesKey*>(key);
    if (p == nullptr) return RC_PARAMS_MISSING;
    if (k == nullptr) return RC_KEY_MISSING;
    if (ctx == nullptr) return RC_CONTEXT_OUT_MISSING;
    *ctx = nullptr;
    if (p->tag != AES_TAG_PARAMS) return RC_PARAMS_INVALID;
    if ((mode & kModeMask) > AES_MODE_XTS) return RC_MODE_UNSUPPORTED;
    if ((mode & kModeMask) == AES_MODE_NONE) {
        mode = p->mode;
        if ((mode & kModeMask) == AES_MODE_NONE) return RC_MODE_MISSING;
    }
    if (uint32_t rc = checkModeWord(mode)) return rc;
    uint32_t m = mode & kModeMask;
    if (!isKeyTag(k->tag)) return RC_KEY_INVALID;
    if (m == AES_MODE_XTS && k->tweakSchedule == nullptr) return RC_KEY_INVALID;
    if (m != AES_MODE_KEY_WRAP) {
        if (uint32_t rc = aes_PrepareDecryption(k, decryptsInverse(m))) return rc;
    }

    AesContext* c = static_cast<AesContext*>(husw_MemAlloc(sizeof(AesContext), g));
    if (c == nullptr) return RC_NO_MEMORY;
    husw_MemSet(c, 0, sizeof *c, g);
    c->tag = AES_TAG_CONTEXT;
    c->mode = mode;
    c->params = p;
    c->key = k;
    if (uint32_t rc = hu_UtilAESModeCtxSet(mode, ivLen, iv, &c->state, g)) {
        husw_MemSet(c, 0, sizeof *c, g);
        husw_MemFree(c, g);
        return rc;
    }
    *ctx = reinterpret_cast<_kc_Context>(c);
    return RC_SUCCESS;
}

uint32_t husw_AESBegin(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, _kc_Context* ctx,
                       _kc_GlobalCtx g) {
    return husw_AESBeginV2(params, key, AES_MODE_NONE, ivLen, iv, ctx, g);
}

uint32_t husw_AESCtxReset(uint32_t ivLen, const uint8_t* iv, _kc_Context ctx, _kc_GlobalCtx g) {
    AesContext* c = reinterpret_cast<AesContext*>(ctx);
    if (c == nullptr) return RC_CONTEXT_MISSING;
    if (c->tag != AES_TAG_CONTEXT) return RC_CONTEXT_INVALID;
    return hu_UtilAESModeCtxSet(c->mode, ivLen, iv, &c->state, g);
}

uint32_t husw_AESEncrypt(_kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    AesContext* c = reinterpret_cast<AesContext*>(ctx);
    if (uint32_t rc = checkCrypt(c, len, in, out)) return rc;
    AesKey* k = c->key;
    if (!canEncrypt(k)) return RC_KEY_INVALID;
    if (len == 0) return RC_SUCCESS;
    AesBlockKey enc = record(k->encSchedule, k->rounds);
    hu_AESModeState* s = &c->state;
    uint32_t rc = RC_SUCCESS;
    if (cpu_UseAesNi() && aesni_ModeCrypt(false, k, c->mode & kModeMask, s, len, in, out, &rc, g)) return rc;
    switch (c->mode & kModeMask) {
    case AES_MODE_ECB: return hu_UtilAESECBEncrypt(s, AESBlockEncrypt, &enc, len, in, out, g);
    case AES_MODE_CBC: return hu_UtilAESCBCEncrypt(s, AESBlockEncrypt, &enc, len, in, out, g);
    case AES_MODE_CFB128: return hu_UtilAESCFB128Encrypt(s, AESBlockEncrypt, &enc, len, in, out, g);
    case AES_MODE_OFB: return hu_UtilAESOFBEncrypt(s, AESBlockEncrypt, &enc, len, in, out, g);
    case AES_MODE_CFB8: return hu_UtilAESCFB8Encrypt(s, AESBlockEncrypt, &enc, len, in, out, g);
    case AES_MODE_CTR: return hu_UtilAESCTREncrypt(s, AESBlockEncrypt, &enc, len, in, out, g);
    case AES_MODE_XTS: {
        AesBlockKey tweak = record(k->tweakSchedule, k->rounds);
        return hu_UtilAESXTSEncrypt(s, AESBlockEncrypt, &enc, AESBlockEncrypt, &tweak, len, in, out, g);
    }
    default: return RC_SUCCESS;
    }
}

uint32_t husw_AESDecrypt(_kc_Context ctx, uint32_t len, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    AesContext* c = reinterpret_cast<AesContext*>(ctx);
    if (uint32_t rc = checkCrypt(c, len, in, out)) return rc;
    AesKey* k = c->key;
    if (!canDecrypt(k)) return RC_KEY_INVALID;
    if (len == 0) return RC_SUCCESS;
    uint32_t mode = c->mode & kModeMask;
    if (mode == AES_MODE_KEY_WRAP || mode > AES_MODE_XTS) return RC_SUCCESS;
    // Another context or a key wrap may have turned the shared schedule the other way since begin.
    if (uint32_t rc = aes_PrepareDecryption(k, decryptsInverse(mode))) return rc;
    AesBlockKey dec = record(k->decSchedule, k->rounds);
    hu_AESModeState* s = &c->state;
    uint32_t rc = RC_SUCCESS;
    if (cpu_UseAesNi() && aesni_ModeCrypt(true, k, mode, s, len, in, out, &rc, g)) return rc;
    switch (mode) {
    case AES_MODE_ECB: return hu_UtilAESECBDecrypt(s, AESBlockDecrypt, &dec, len, in, out, g);
    case AES_MODE_CBC: return hu_UtilAESCBCDecrypt(s, AESBlockDecrypt, &dec, len, in, out, g);
    case AES_MODE_CFB128: return hu_UtilAESCFB128Decrypt(s, AESBlockEncrypt, &dec, len, in, out, g);
    case AES_MODE_OFB: return hu_UtilAESOFBEncrypt(s, AESBlockEncrypt, &dec, len, in, out, g);
    case AES_MODE_CFB8: return hu_UtilAESCFB8Decrypt(s, AESBlockEncrypt, &dec, len, in, out, g);
    case AES_MODE_CTR: return hu_UtilAESCTREncrypt(s, AESBlockEncrypt, &dec, len, in, out, g);
    case AES_MODE_XTS: {
        AesBlockKey tweak = record(k->tweakSchedule, k->rounds);
        return hu_UtilAESXTSDecrypt(s, AESBlockDecrypt, &dec, AESBlockEncrypt, &tweak, len, in, out, g);
    }
    default: return RC_SUCCESS;
    }
}

uint32_t husw_AESEnd(_kc_Context* ctx, _kc_GlobalCtx g) {
    if (ctx == nullptr) return RC_CONTEXT_OUT_MISSING;
    AesContext* c = reinterpret_cast<AesContext*>(*ctx);
    if (c == nullptr) return RC_CONTEXT_MISSING;
    if (c->tag != AES_TAG_CONTEXT) return RC_CONTEXT_INVALID;
    husw_MemSet(c, 0, sizeof *c, g);
    husw_MemFree(c, g);
    *ctx = nullptr;
    return RC_SUCCESS;
}

uint32_t husw_AESEncryptMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t len,
                            const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    return hu_UtilBlockMsg(params, key, ivLen, iv, len, in, out, husw_AESBegin, husw_AESEncrypt, husw_AESEnd, g);
}

uint32_t husw_AESDecryptMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t len,
                            const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    return hu_UtilBlockMsg(params, key, ivLen, iv, len, in, out, husw_AESBegin, husw_AESDecrypt, husw_AESEnd, g);
}
