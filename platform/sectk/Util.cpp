#include "platform/sectk/Util.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

uint32_t hu_UtilDigestMsg(hu_HashBeginFn begin, hu_HashHashFn hash, hu_HashEndFn end, uint32_t digestLen,
                          _kc_YieldCtx yield, uint32_t length, const uint8_t* data, uint8_t* digest,
                          _kc_GlobalCtx globalCtx) {
    if (!begin || !hash || !end) return RC_PROVIDER_MISSING;
    if (length && !data) return RC_INPUT_MISSING;
    if (!digest) return RC_OUTPUT_MISSING;
    _kc_Context ctx = nullptr;
    uint32_t rc = begin(digestLen, yield, &ctx, globalCtx);
    if (rc != RC_SUCCESS) return rc;
    rc = hash(ctx, length, data, globalCtx);
    if (rc != RC_SUCCESS) {
        end(&ctx, nullptr, globalCtx);
        return rc;
    }
    return end(&ctx, digest, globalCtx);
}

namespace {

uint32_t nativeBegin(const hu_HashPtrs& table, hu_HashBeginFn* beginOut) {
    if (!beginOut) return RC_OUTPUT_MISSING;
    if (!table.begin) return RC_PROVIDER_MISSING;
    *beginOut = table.begin;
    return RC_SUCCESS;
}

}  // namespace

uint32_t hu_UtilSHA1BeginNativeGet(hu_HashBeginFn* beginOut, _kc_GlobalCtx globalCtx) {
    if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;
    return nativeBegin(globalCtx->sha1, beginOut);
}

uint32_t hu_UtilSHA256BeginNativeGet(hu_HashBeginFn* beginOut, _kc_GlobalCtx globalCtx) {
    if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;
    return nativeBegin(globalCtx->sha256, beginOut);
}
