#include "platform/sectk/Rng.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Memory.h"
#include "platform/sectk/resultCodes.h"

#include <sys/random.h>
#include <atomic>
#include <cerrno>

namespace {

uint32_t systemSeed(uint8_t* seed, uint32_t length) {
    uint32_t done = 0;
    while (done < length) {
        ssize_t got = getrandom(seed + done, length - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return RC_SEED_FAILED;
        }
        done += static_cast<uint32_t>(got);
    }
    return RC_SUCCESS;
}

std::atomic<hu_SeedSourceFn> st_seedSource{&systemSeed};

}  // namespace

void hu_SetSeedSource(hu_SeedSourceFn source) { st_seedSource = source ? source : &systemSeed; }

uint32_t hu_SeedFromSystem(uint32_t* seedLenInOut, uint8_t* seed, _kc_GlobalCtx globalCtx) {
    if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;
    if (!seedLenInOut) return RC_OUTPUT_LENGTH_MISSING;
    if (!seed) return RC_OUTPUT_MISSING;
    return st_seedSource.load()(seed, *seedLenInOut);
}

uint32_t hu_RngCreate(uint32_t seedLen, const uint8_t* seed, hu_RngInputFn callback, void* callbackArg, void* extra,
                      _kc_RNGCtx* rngOut, _kc_GlobalCtx globalCtx) {
    if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;
    if (!globalCtx->rng.create) return RC_PROVIDER_MISSING;
    return globalCtx->rng.create(seedLen, seed, callback, callbackArg, extra, rngOut, globalCtx);
}

uint32_t hu_RngDestroy(_kc_RNGCtx* rngInOut, _kc_GlobalCtx globalCtx) {
    if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;
    if (!globalCtx->rng.destroy) return RC_PROVIDER_MISSING;
    return globalCtx->rng.destroy(rngInOut, globalCtx);
}

namespace {

// Runs one call on the generator object behind a handle, holding its lock.
template <typename Call>
uint32_t withGenerator(_kc_RNGCtx rng, _kc_GlobalCtx globalCtx, Call call) {
    if (!globalCtx) return RC_GLOBAL_CONTEXT_MISSING;
    if (!rng) return RC_CONTEXT_MISSING;
    auto* object = static_cast<hu_RngObject*>(kc_memHandleLock(rng, globalCtx));
    if (!object) return RC_HANDLE_INVALID;
    uint32_t rc = RC_CONTEXT_INVALID;
    if (object->tag == HU_RNG_OBJECT_TAG && (rc = rng_Lock(object, globalCtx)) == RC_SUCCESS) {
        rc = call(*object);
        rng_Unlock(object, globalCtx);
    }
    kc_memUnlock(object, globalCtx);
    return rc;
}

}  // namespace

uint32_t hu_RngGetBytes(_kc_RNGCtx rng, uint32_t length, uint8_t* out, _kc_GlobalCtx globalCtx) {
    if (length && !out) return RC_OUTPUT_MISSING;
    return withGenerator(rng, globalCtx, [&](hu_RngObject& object) {
        return object.getBytes(object.state, 0, nullptr, length, out, globalCtx);
    });
}

uint32_t hu_RngReseed(_kc_RNGCtx rng, uint32_t length, const uint8_t* input, _kc_GlobalCtx globalCtx) {
    if (length && !input) return RC_INPUT_MISSING;
    return withGenerator(rng, globalCtx,
                         [&](hu_RngObject& object) { return object.reseed(object.state, length, input, globalCtx); });
}
