// The FIPS 186-2 general-purpose random generator (b = 160, G from the SHA-1 compression function).
#ifndef PAV_CRYPTO_PROVIDER_ANSIRNG_H
#define PAV_CRYPTO_PROVIDER_ANSIRNG_H

#include "platform/sectk/types.h"

constexpr uint32_t ANSI_RNG_STATE_TAG = 0x5001;

struct AnsiRngState {
    uint32_t tag;
    uint8_t xkey[20];
    uint32_t pendingLen;
    uint8_t pending[20];
    hu_RngInputFn callback;
    void* callbackArg;
    void* extra;
};

uint32_t husw_ANSIRngCreate(uint32_t seedLen, const uint8_t* seed, hu_RngInputFn callback, void* callbackArg,
                            void* extra, _kc_RNGCtx* rngOut, _kc_GlobalCtx globalCtx);
uint32_t husw_ANSIRngDestroy(_kc_RNGCtx* rngInOut, _kc_GlobalCtx globalCtx);

// The generator object's entries.
uint32_t ANSIRngDestroy(void** stateInOut, _kc_GlobalCtx globalCtx);
uint32_t ANSIGetBytes(void* state, uint32_t addLen, const uint8_t* addInput, uint32_t outLen, uint8_t* out,
                      _kc_GlobalCtx globalCtx);
uint32_t ANSIReseed(void* state, uint32_t length, const uint8_t* input, _kc_GlobalCtx globalCtx);

#endif
