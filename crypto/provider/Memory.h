// Memory functions of the provider: the toolkit's kc_ functions with the global context's memory context.
#ifndef PAV_CRYPTO_PROVIDER_MEMORY_H
#define PAV_CRYPTO_PROVIDER_MEMORY_H

#include "platform/sectk/types.h"

void* husw_MemAlloc(size_t size, _kc_GlobalCtx globalCtx);
void husw_MemFree(void* block, _kc_GlobalCtx globalCtx);
void* husw_MemCopy(void* dst, const void* src, size_t length, _kc_GlobalCtx globalCtx);
int husw_MemCompare(const void* a, const void* b, size_t length, _kc_GlobalCtx globalCtx);
void* husw_MemSet(void* dst, int byte, size_t length, _kc_GlobalCtx globalCtx);

// Allocates a zero-filled block.
void* husw_MemAllocZero(size_t size, _kc_GlobalCtx globalCtx);
// Wipes a block of the given size with zeros and frees it; null is ignored.
void husw_MemWipeFree(void* block, size_t size, _kc_GlobalCtx globalCtx);

#endif
