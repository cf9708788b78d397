#include "crypto/provider/AnsiRng.h"

#include "crypto/provider/Bignum.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/Sha.h"
#include "crypto/provider/ShaBytes.h"
#include "platform/sectk/Memory.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/resultCodes.h"

#include <algorithm>
#include <cstring>

using namespace pav::crypto::provider;

namespace {

constexpr uint32_t st_sha1Iv[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
constexpr uint32_t b = 20;  // bytes of XKEY

uint32_t ANSIRngStateCreate(uint32_t seedLen, const uint8_t* seed, hu_RngInputFn callback, void* callbackArg,
                            void* extra, AnsiRngState** stateOut, _kc_GlobalCtx g) {
    auto* s = static_cast<AnsiRngState*>(husw_MemAllocZero(sizeof(AnsiRngState), g));
    if (!s) return RC_NO_MEMORY;
    s->tag = ANSI_RNG_STATE_TAG;
    s->pendingLen = 0;
    s->callback = callback;
    s->callbackArg = callbackArg;
    s->extra = extra;
    if (seed) husw_MemCopy(s->xkey, seed, std::min(seedLen, b), g);
    *stateOut = s;
    return RC_SUCCESS;
}

void wipe(void* p, size_t n) {
    auto* v = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) v[i] = 0;
}

}  // namespace

uint32_t husw_ANSIRngCreate(uint32_t seedLen, const uint8_t* seed, hu_RngInputFn callback, void* callbackArg,
                            void* extra, _kc_RNGCtx* rngOut, _kc_GlobalCtx g) {
    if (!rngOut) return RC_CONTEXT_OUT_MISSING;
    *rngOut = nullptr;
    auto* object = static_cast<hu_RngObject*>(husw_MemAllocZero(sizeof(hu_RngObject), g));
    if (!object) return RC_NO_MEMORY;
    object->tag = HU_RNG_OBJECT_TAG;
    object->destroy = &ANSIRngDestroy;
    object->getBytes = &ANSIGetBytes;
    object->reseed = &ANSIReseed;
    object->one = 1;
    AnsiRngState* state = nullptr;
    uint32_t rc = ANSIRngStateCreate(seedLen, seed, callback, callbackArg, extra, &state, g);
    if (rc != RC_SUCCESS) {
        husw_MemWipeFree(object, sizeof *object, g);
        return rc;
    }
    object->state = state;
    rng_Unlock(object, g);
    *rngOut = static_cast<_kc_RNGCtx>(kc_memUnlock(object, g));
    return RC_SUCCESS;
}

uint32_t husw_ANSIRngDestroy(_kc_RNGCtx* rngInOut, _kc_GlobalCtx g) {
    if (!rngInOut) return RC_CONTEXT_OUT_MISSING;
    if (!*rngInOut) return RC_CONTEXT_MISSING;
    auto* object = static_cast<hu_RngObject*>(kc_memHandleLock(*rngInOut, g));
    if (!object) return RC_HANDLE_INVALID;
    if (object->tag != HU_RNG_OBJECT_TAG) {
        kc_memUnlock(object, g);
        return RC_CONTEXT_INVALID;
    }
    uint32_t rc = rng_Lock(object, g);
    if (rc == RC_SUCCESS) rc = ANSIRngDestroy(&object->state, g);
    if (rc != RC_SUCCESS) {
        rng_Unlock(object, g);
        kc_memUnlock(object, g);
        return rc;
    }
    husw_MemWipeFree(object, sizeof *object, g);
    *rngInOut = nullptr;
    return RC_SUCCESS;
}

uint32_t ANSIRngDestroy(void** stateInOut, _kc_GlobalCtx g) {
    if (!stateInOut || !*stateInOut) return RC_CONTEXT_MISSING;
    auto* s = static_cast<AnsiRngState*>(*stateInOut);
    if (s->tag != ANSI_RNG_STATE_TAG) return RC_CONTEXT_INVALID;
    husw_MemWipeFree(s, sizeof *s, g);
    *stateInOut = nullptr;
    return RC_SUCCESS;
}

uint32_t ANSIGetBytes(void* state, uint32_t addLen, const uint8_t* addInput, uint32_t outLen, uint8_t* out,
                      _kc_GlobalCtx g) {
    auto* s = static_cast<AnsiRngState*>(state);
    if (!s || s->tag != ANSI_RNG_STATE_TAG) return RC_CONTEXT_INVALID;
    if (outLen && !out) return RC_OUTPUT_MISSING;

    // 1. the additional input XSEED of this request
    const uint8_t* xseed = nullptr;
    uint32_t xseedLen = 0;
    if (!addInput) {
        if (s->callback) {
            s->pendingLen = b;
            uint32_t rc = s->callback(s->callbackArg, b, s->pending, g);
            if (rc != RC_SUCCESS) {
                s->pendingLen = 0;
                wipe(s->pending, sizeof s->pending);
                return rc;
            }
        }
        if (s->pendingLen) {
            xseed = s->pending;
            xseedLen = s->pendingLen;
        }
    } else if (addLen) {
        xseed = addInput;
        xseedLen = std::min(addLen, b);
    }

    if (outLen) {
        // 3. XVAL = (XKEY + XSEED) mod 2^160 in a zero-padded block
        uint8_t block[64] = {};
        std::memcpy(block, s->xkey, b);
        if (xseed) z_addBytesBigEndian(b, block, xseedLen, xseed, block);
        // 4. x = G(t, XVAL); XKEY = (1 + XKEY + x) mod 2^160
        uint32_t remaining = outLen;
        for (;;) {
            uint32_t h[5];
            std::memcpy(h, st_sha1Iv, sizeof h);
            sha1_Compress(block, h);
            uint8_t x[20];
            for (int i = 0; i < 5; ++i) store32(x + 4 * i, h[i]);
            std::memcpy(block, x, b);
            uint32_t take = std::min(b, remaining);
            std::memcpy(out, x, take);
            const uint8_t one = 1;
            z_addBytesBigEndian(b, s->xkey, 1, &one, s->xkey);
            z_addBytesBigEndian(b, s->xkey, b, x, s->xkey);
            wipe(x, sizeof x);
            remaining -= take;
            if (take < b || remaining == 0) break;
            out += b;
            std::memcpy(block, s->xkey, b);
        }
        wipe(block, sizeof block);
    }

    // 5. a pending input serves one request at most
    if (s->pendingLen) {
        s->pendingLen = 0;
        wipe(s->pending, sizeof s->pending);
    }
    return RC_SUCCESS;
}

uint32_t ANSIReseed(void* state, uint32_t length, const uint8_t* input, _kc_GlobalCtx g) {
    auto* s = static_cast<AnsiRngState*>(state);
    if (!s || s->tag != ANSI_RNG_STATE_TAG) return RC_CONTEXT_INVALID;
    if (length && !input) return RC_INPUT_MISSING;
    s->pendingLen = std::min(length, b);
    if (s->pendingLen)
        husw_MemCopy(s->pending, input, s->pendingLen, g);
    else
        wipe(s->pending, sizeof s->pending);
    return RC_SUCCESS;
}
