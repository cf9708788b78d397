#include "crypto/provider/Memory.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Memory.h"

void* husw_MemAlloc(size_t size, _kc_GlobalCtx globalCtx) { return kc_malloc(size, hu_GlobalCtxMemCtx(globalCtx)); }

void husw_MemFree(void* block, _kc_GlobalCtx globalCtx) { kc_free(block, hu_GlobalCtxMemCtx(globalCtx)); }

void* husw_MemCopy(void* dst, const void* src, size_t length, _kc_GlobalCtx globalCtx) {
    return kc_memcpy(dst, src, length, hu_GlobalCtxMemCtx(globalCtx));
}

int husw_MemCompare(const void* a, const void* b, size_t length, _kc_GlobalCtx globalCtx) {
    return kc_memcmp(a, b, length, hu_GlobalCtxMemCtx(globalCtx));
}

void* husw_MemSet(void* dst, int byte, size_t length, _kc_GlobalCtx globalCtx) {
    return kc_memset(dst, byte, length, hu_GlobalCtxMemCtx(globalCtx));
}

void* husw_MemAllocZero(size_t size, _kc_GlobalCtx globalCtx) {
    void* block = husw_MemAlloc(size, globalCtx);
    if (block) husw_MemSet(block, 0, size, globalCtx);
    return block;
}

void husw_MemWipeFree(void* block, size_t size, _kc_GlobalCtx globalCtx) {
    if (!block) return;
    // volatile writes so the wipe of a block about to be freed is not optimised away
    auto* p = static_cast<volatile unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) p[i] = 0;
    husw_MemFree(block, globalCtx);
}
