#include "crypto/provider/HashCounterKdf.h"

#include "crypto/provider/Memory.h"
#include "platform/sectk/resultCodes.h"

namespace {

uint32_t block(const hash_Methods* h, _kc_Context ctx, uint32_t zLen, const uint8_t* z, uint32_t infoLen,
               const uint8_t* info, uint32_t counter, uint8_t* out, _kc_GlobalCtx g) {
    const uint8_t c[4] = {uint8_t(counter >> 24), uint8_t(counter >> 16), uint8_t(counter >> 8), uint8_t(counter)};
    uint32_t rc;
    if ((rc = h->hash(ctx, zLen, z, g)) != RC_SUCCESS || (rc = h->hash(ctx, 4, c, g)) != RC_SUCCESS) return rc;
    if (infoLen && (rc = h->hash(ctx, infoLen, info, g)) != RC_SUCCESS) return rc;
    if ((rc = h->digestGet(ctx, out, g)) != RC_SUCCESS) return rc;
    return h->reset(ctx, g);
}

}  // namespace

uint32_t kdf_HashCounter(const hash_Methods* h, uint32_t zLen, const uint8_t* z, uint32_t infoLen, const uint8_t* info,
                         uint32_t counter, uint32_t outLen, uint8_t* out, _kc_GlobalCtx g) {
    if (!h) return RC_PARAMS_MISSING;
    if (outLen && !out) return RC_OUTPUT_MISSING;
    const uint32_t digestLen = h->digestLen;
    if (digestLen == 0) return RC_PARAMS_INVALID;
    _kc_Context ctx = nullptr;
    uint32_t rc = h->begin(digestLen, nullptr, &ctx, g);
    if (rc != RC_SUCCESS) return rc;
    uint32_t done = 0;
    for (; rc == RC_SUCCESS && outLen - done >= digestLen; done += digestLen, ++counter)
        rc = block(h, ctx, zLen, z, infoLen, info, counter, out + done, g);
    if (rc == RC_SUCCESS && done < outLen) {
        auto* last = static_cast<uint8_t*>(husw_MemAlloc(digestLen, g));
        if (!last) {
            rc = RC_NO_MEMORY;
        } else {
            rc = block(h, ctx, zLen, z, infoLen, info, counter, last, g);
            if (rc == RC_SUCCESS) husw_MemCopy(out + done, last, outLen - done, g);
            husw_MemWipeFree(last, digestLen, g);
        }
    }
    h->end(&ctx, nullptr, g);
    if (rc != RC_SUCCESS) husw_MemSet(out, 0, outLen, g);
    return rc;
}
