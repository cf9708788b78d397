// HMAC-SHA1 contexts for the fixed ECIES form, over the HMAC core.
#include "crypto/provider/EccSchemes.h"

#include "crypto/provider/Hmac.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/resultCodes.h"

namespace {

constexpr uint32_t SHA1_DIGEST_LEN = 20;
constexpr uint32_t SHA1_BLOCK_LEN = 64;
constexpr uint32_t MIN_MAC_LEN = 10;

hmac_Ctx* hmac(_kc_Context ctx) { return reinterpret_cast<hmac_Ctx*>(ctx); }

}  // namespace

uint32_t ecc_HmacSha1Begin(uint32_t keyLen, const uint8_t* key, _kc_YieldCtx yield, _kc_Context* ctxOut,
                           _kc_GlobalCtx g) {
    if (!ctxOut) return RC_CONTEXT_OUT_MISSING;
    if (keyLen && !key) return RC_INPUT_MISSING;
    auto* ctx = static_cast<hmac_Ctx*>(husw_MemAllocZero(sizeof(hmac_Ctx), g));
    if (!ctx) return RC_NO_MEMORY;
    ctx->tag = HMAC_CTX_TAG;
    ctx->ctxSize = SHA1_CTX_SIZE;
    ctx->digestLen = SHA1_DIGEST_LEN;
    ctx->blockLen = SHA1_BLOCK_LEN;
    ctx->begin = husw_SHA1Begin;
    ctx->hash = husw_SHA1Hash;
    ctx->end = husw_SHA1End;
    ctx->reset = husw_SHA1CtxReset;
    ctx->digestGet = husw_SHA1DigestGet;
    uint32_t rc = hmac_Init(keyLen, key, yield, ctx, g);
    if (rc) {
        husw_MemWipeFree(ctx, sizeof(hmac_Ctx), g);
        return rc;
    }
    *ctxOut = reinterpret_cast<_kc_Context>(ctx);
    return 0;
}

uint32_t ecc_HmacSha1Update(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx g) {
    if (!ctx) return RC_CONTEXT_MISSING;
    if (length && !data) return RC_INPUT_MISSING;
    if (hmac(ctx)->tag != HMAC_CTX_TAG) return RC_CONTEXT_INVALID;
    return hmac_Update(hmac(ctx), length, data, g);
}

uint32_t ecc_HmacSha1End(_kc_Context* ctxInOut, uint32_t macLen, uint8_t* mac, _kc_GlobalCtx g) {
    if (mac && (macLen < MIN_MAC_LEN || macLen > SHA1_DIGEST_LEN)) return RC_OUTPUT_TOO_SMALL;
    if (!ctxInOut) return RC_CONTEXT_OUT_MISSING;
    if (!*ctxInOut) return RC_CONTEXT_MISSING;
    hmac_Ctx* ctx = hmac(*ctxInOut);
    if (ctx->tag != HMAC_CTX_TAG) return RC_CONTEXT_INVALID;
    uint8_t discard[SHA1_DIGEST_LEN];
    uint32_t rc = hmac_Release(ctx, mac ? macLen : SHA1_DIGEST_LEN, mac ? mac : discard, g);
    husw_MemWipeFree(ctx, sizeof(hmac_Ctx), g);
    *ctxInOut = nullptr;
    return rc;
}
