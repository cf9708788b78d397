#include "platform/sectk/GlobalCtx.h"

#include "platform/sectk/resultCodes.h"

#include <new>

uint32_t hu_GlobalCtxCreateDefault(_kc_GlobalCtx* globalCtxOut) {
    if (!globalCtxOut) return RC_CONTEXT_OUT_MISSING;
    *globalCtxOut = nullptr;
    auto* ctx = new (std::nothrow) kc_GlobalCtxS{};
    if (!ctx) return RC_NO_MEMORY;
    *globalCtxOut = ctx;
    return RC_SUCCESS;
}

uint32_t hu_GlobalCtxDestroy(_kc_GlobalCtx* globalCtxInOut) {
    if (!globalCtxInOut) return RC_CONTEXT_OUT_MISSING;
    if (!*globalCtxInOut) return RC_GLOBAL_CONTEXT_MISSING;
    delete *globalCtxInOut;
    *globalCtxInOut = nullptr;
    return RC_SUCCESS;
}

uint32_t hu_GlobalCtxSetMemCtx(_kc_GlobalCtx globalCtx, void* memCtx) {
    if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;
    globalCtx->customMemory = 1;
    globalCtx->memCtx = memCtx;
    return RC_SUCCESS;
}

void* hu_GlobalCtxMemCtx(_kc_GlobalCtx globalCtx) {
    if (globalCtx && globalCtx->customMemory) return globalCtx->memCtx;
    return globalCtx;
}

#define HU_DEFINE_TABLE(name, type, field)                                             \
    uint32_t hu_GlobalCtxSet##name##Ptrs(_kc_GlobalCtx globalCtx, const type* table) { \
        if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;                              \
        if (!table) return RC_INPUT_MISSING;                                           \
        globalCtx->field = *table;                                                     \
        return RC_SUCCESS;                                                             \
    }                                                                                  \
    uint32_t hu_GlobalCtxGet##name##Ptrs(_kc_GlobalCtx globalCtx, type* table) {       \
        if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;                              \
        if (!table) return RC_OUTPUT_MISSING;                                          \
        *table = globalCtx->field;                                                     \
        return RC_SUCCESS;                                                             \
    }
HU_GLOBALCTX_TABLES(HU_DEFINE_TABLE)
#undef HU_DEFINE_TABLE
