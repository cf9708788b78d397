// Memory functions of the security toolkit, and the handles through which lockable objects are lent out.
#ifndef ZEL_SECTK_MEMORY_H
#define ZEL_SECTK_MEMORY_H

#include "platform/sectk/types.h"

void* kc_malloc(size_t size, void* memCtx);
void kc_free(void* block, void* memCtx);
void* kc_memcpy(void* dst, const void* src, size_t length, void* memCtx);
void* kc_memset(void* dst, int byte, size_t length, void* memCtx);
int kc_memcmp(const void* a, const void* b, size_t length, void* memCtx);

// Lends an object out as a handle (the object is unlocked); null for a null object.
void* kc_memUnlock(void* object, _kc_GlobalCtx globalCtx);
// Takes a handle back to its object; null when the handle is not one that kc_memUnlock gave.
void* kc_memHandleLock(void* handle, _kc_GlobalCtx globalCtx);

// The generator object's lock; the toolkit runs on one thread per generator, so these only check.
uint32_t rng_Lock(void* object, _kc_GlobalCtx globalCtx);
uint32_t rng_Unlock(void* object, _kc_GlobalCtx globalCtx);

#endif
