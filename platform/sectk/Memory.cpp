#include "platform/sectk/Memory.h"

#include "platform/sectk/resultCodes.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// Objects lent out as handles. A freed block stops being a valid handle.
struct HandleRegistry {
    std::mutex mutex;
    std::unordered_set<void*> objects;
};

HandleRegistry& registry() {
    static HandleRegistry st_registry;
    return st_registry;
}

}  // namespace

void* kc_malloc(size_t size, void*) { return std::malloc(size ? size : 1); }

void kc_free(void* block, void*) {
    if (!block) return;
    {
        HandleRegistry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.objects.erase(block);
    }
    std::free(block);
}

void* kc_memcpy(void* dst, const void* src, size_t length, void*) {
    return length ? std::memmove(dst, src, length) : dst;
}

void* kc_memset(void* dst, int byte, size_t length, void*) { return length ? std::memset(dst, byte, length) : dst; }

int kc_memcmp(const void* a, const void* b, size_t length, void*) { return length ? std::memcmp(a, b, length) : 0; }

void* kc_memUnlock(void* object, _kc_GlobalCtx) {
    if (!object) return nullptr;
    HandleRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.objects.insert(object);
    return object;
}

void* kc_memHandleLock(void* handle, _kc_GlobalCtx) {
    if (!handle) return nullptr;
    HandleRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.objects.count(handle) ? handle : nullptr;
}

uint32_t rng_Lock(void* object, _kc_GlobalCtx) { return object ? RC_SUCCESS : RC_CONTEXT_MISSING; }

uint32_t rng_Unlock(void* object, _kc_GlobalCtx) { return object ? RC_SUCCESS : RC_CONTEXT_MISSING; }
