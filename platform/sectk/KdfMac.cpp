// The stand-in computes its KDF and MAC services with OpenSSL's libcrypto.
#include "platform/sectk/KdfMac.h"

#include "platform/sectk/resultCodes.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint32_t RC_ALGORITHM_UNSUPPORTED = 0x306F;
constexpr uint32_t RC_MAC_UNSUPPORTED = 0x300A;
constexpr uint32_t MAC_KEY_TAG = 0x7A01;
constexpr uint32_t MAC_CTX_TAG = 0x7A02;

const char* const HASHES[5] = {"SHA1", "SHA224", "SHA256", "SHA384", "SHA512"};

struct MacAlgorithm {
    uint32_t id;
    const char* mac;     // EVP_MAC name
    const char* detail;  // digest or cipher
    uint32_t keyLen;     // 0: any
};

const MacAlgorithm MACS[] = {
    {4, "HMAC", "SHA1", 0},           {5, "HMAC", "SHA224", 0},         {6, "HMAC", "SHA256", 0},
    {7, "HMAC", "SHA384", 0},         {8, "HMAC", "SHA512", 0},         {516, "CMAC", "AES-128-CBC", 16},
    {521, "CMAC", "AES-192-CBC", 24}, {522, "CMAC", "AES-256-CBC", 32},
};

struct MacKey {
    uint32_t tag;
    const MacAlgorithm* algorithm;
    std::vector<uint8_t> key;
};

struct MacCtx {
    uint32_t tag;
    EVP_MAC_CTX* ctx;
};

void wipe(std::vector<uint8_t>& v) { OPENSSL_cleanse(v.data(), v.size()); }

}  // namespace

uint32_t hu_KDFDerive(uint32_t kdfId, uint32_t zLen, const uint8_t* z, uint32_t infoLen, const uint8_t* info,
                      uint32_t keyLen, uint8_t* key, _kc_GlobalCtx) {
    const bool x963 = kdfId >= 2 && kdfId <= 6;
    const bool singleStep = kdfId >= 258 && kdfId <= 262;
    if (!x963 && !singleStep) return RC_ALGORITHM_UNSUPPORTED;
    if (!key) return RC_OUTPUT_MISSING;
    if ((zLen && !z) || (infoLen && !info)) return RC_INPUT_MISSING;
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, x963 ? "X963KDF" : "SSKDF", nullptr);
    EVP_KDF_CTX* ctx = kdf ? EVP_KDF_CTX_new(kdf) : nullptr;
    OSSL_PARAM params[4];
    params[0] =
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>(HASHES[(kdfId & 0xFF) - 2]), 0);
    params[1] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<uint8_t*>(z), zLen);
    params[2] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<uint8_t*>(info), infoLen);
    params[3] = OSSL_PARAM_construct_end();
    const bool ok = ctx && EVP_KDF_derive(ctx, key, keyLen, params) == 1;
    EVP_KDF_CTX_free(ctx);
    EVP_KDF_free(kdf);
    return ok ? 0 : RC_INPUT_INVALID;
}

uint32_t hu_MACKeySet(uint32_t macId, uint32_t keyLen, const uint8_t* key, _kc_Key* keyOut, _kc_GlobalCtx) {
    if (!keyOut) return RC_KEY_OUT_MISSING;
    *keyOut = nullptr;
    if (keyLen && !key) return RC_INPUT_MISSING;
    for (const MacAlgorithm& a : MACS) {
        if (a.id != macId) continue;
        if (a.keyLen && keyLen != a.keyLen) return RC_KEY_LENGTH_UNSUPPORTED;
        auto* k = new (std::nothrow) MacKey{MAC_KEY_TAG, &a, std::vector<uint8_t>(key, key + keyLen)};
        if (!k) return RC_NO_MEMORY;
        *keyOut = reinterpret_cast<_kc_Key>(k);
        return 0;
    }
    return RC_MAC_UNSUPPORTED;
}

uint32_t hu_MACKeyDestroy(_kc_Key* keyInOut, _kc_GlobalCtx) {
    if (!keyInOut) return RC_KEY_OUT_MISSING;
    auto* k = reinterpret_cast<MacKey*>(*keyInOut);
    if (!k) return RC_KEY_MISSING;
    if (k->tag != MAC_KEY_TAG) return RC_KEY_INVALID;
    wipe(k->key);
    k->tag = 0;
    delete k;
    *keyInOut = nullptr;
    return 0;
}

uint32_t hu_MACBegin(_kc_Key key, _kc_YieldCtx, _kc_Context* ctxOut, _kc_GlobalCtx) {
    if (!ctxOut) return RC_CONTEXT_OUT_MISSING;
    *ctxOut = nullptr;
    auto* k = reinterpret_cast<MacKey*>(key);
    if (!k) return RC_KEY_MISSING;
    if (k->tag != MAC_KEY_TAG) return RC_KEY_INVALID;
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, k->algorithm->mac, nullptr);
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    EVP_MAC_free(mac);
    OSSL_PARAM params[2];
    const bool hmac = std::strcmp(k->algorithm->mac, "HMAC") == 0;
    params[0] = OSSL_PARAM_construct_utf8_string(hmac ? OSSL_MAC_PARAM_DIGEST : OSSL_MAC_PARAM_CIPHER,
                                                 const_cast<char*>(k->algorithm->detail), 0);
    params[1] = OSSL_PARAM_construct_end();
    if (!ctx || EVP_MAC_init(ctx, k->key.data(), k->key.size(), params) != 1) {
        EVP_MAC_CTX_free(ctx);
        return RC_KEY_INVALID;
    }
    auto* c = new (std::nothrow) MacCtx{MAC_CTX_TAG, ctx};
    if (!c) {
        EVP_MAC_CTX_free(ctx);
        return RC_NO_MEMORY;
    }
    *ctxOut = reinterpret_cast<_kc_Context>(c);
    return 0;
}

uint32_t hu_MACUpdate(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx) {
    auto* c = reinterpret_cast<MacCtx*>(ctx);
    if (!c) return RC_CONTEXT_MISSING;
    if (length && !data) return RC_INPUT_MISSING;
    if (c->tag != MAC_CTX_TAG) return RC_CONTEXT_INVALID;
    return EVP_MAC_update(c->ctx, data, length) == 1 ? 0 : RC_CONTEXT_INVALID;
}

uint32_t hu_MACEnd(_kc_Context* ctxInOut, uint32_t tagLen, uint8_t* tag, _kc_GlobalCtx) {
    if (!ctxInOut) return RC_CONTEXT_OUT_MISSING;
    auto* c = reinterpret_cast<MacCtx*>(*ctxInOut);
    if (!c) return RC_CONTEXT_MISSING;
    if (c->tag != MAC_CTX_TAG) return RC_CONTEXT_INVALID;
    uint8_t full[EVP_MAX_MD_SIZE];
    size_t len = 0;
    uint32_t rc = EVP_MAC_final(c->ctx, full, &len, sizeof full) == 1 ? 0 : RC_CONTEXT_INVALID;
    if (!rc && tag) {
        if (tagLen > len)
            rc = RC_OUTPUT_TOO_SMALL;
        else
            std::memcpy(tag, full, tagLen);
    }
    OPENSSL_cleanse(full, sizeof full);
    EVP_MAC_CTX_free(c->ctx);
    c->tag = 0;
    delete c;
    *ctxInOut = nullptr;
    return rc;
}
