// Random generator entry points of the security toolkit and the generator object that providers build.
#ifndef ZEL_SECTK_RNG_H
#define ZEL_SECTK_RNG_H

#include "platform/sectk/types.h"

constexpr uint32_t HU_RNG_OBJECT_TAG = 0x5000;

// What a generator provider hands out (as a memory handle) and the toolkit calls through.
struct hu_RngObject {
    uint32_t tag;
    hu_RngStateDestroyFn destroy;
    hu_RngGetBytesFn getBytes;
    hu_RngReseedFn reseed;
    uint32_t one;
    void* state;
    uint32_t reserved[2];
};

// The entropy source behind hu_SeedFromSystem (getrandom() unless replaced); tests replace it to make
// seeding fail. Null restores the default.
typedef uint32_t (*hu_SeedSourceFn)(uint8_t* seed, uint32_t length);
void hu_SetSeedSource(hu_SeedSourceFn source);

// Fills *seedLenInOut bytes from the system's entropy source and writes back how many it produced.
uint32_t hu_SeedFromSystem(uint32_t* seedLenInOut, uint8_t* seed, _kc_GlobalCtx globalCtx);

uint32_t hu_RngCreate(uint32_t seedLen, const uint8_t* seed, hu_RngInputFn callback, void* callbackArg, void* extra,
                      _kc_RNGCtx* rngOut, _kc_GlobalCtx globalCtx);
uint32_t hu_RngDestroy(_kc_RNGCtx* rngInOut, _kc_GlobalCtx globalCtx);
uint32_t hu_RngGetBytes(_kc_RNGCtx rng, uint32_t length, uint8_t* out, _kc_GlobalCtx globalCtx);
// Additional input for the next request; a null input with a non-zero length is refused.
uint32_t hu_RngReseed(_kc_RNGCtx rng, uint32_t length, const uint8_t* input, _kc_GlobalCtx globalCtx);

#endif
