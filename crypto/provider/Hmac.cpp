#include "crypto/provider/Hmac.h"

#include "crypto/provider/Memory.h"
#include "platform/sectk/resultCodes.h"

namespace {

constexpr uint8_t st_ipad = 0x36;
constexpr uint8_t st_ipadToOpad = 0x36 ^ 0x5C;  // 0x6A
constexpr uint32_t st_maxDigest = 64;

void endBoth(hmac_Ctx* c, _kc_GlobalCtx g) {
    if (c->inner) c->end(&c->inner, nullptr, g);
    if (c->outer) c->end(&c->outer, nullptr, g);
}

void freeSnapshots(hmac_Ctx* c, _kc_GlobalCtx g) {
    husw_MemWipeFree(c->innerSnapshot, c->ctxSize, g);
    husw_MemWipeFree(c->outerSnapshot, c->ctxSize, g);
    c->innerSnapshot = nullptr;
    c->outerSnapshot = nullptr;
}

void wipe(void* p, size_t n) {
    auto* v = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) v[i] = 0;
}

// Keys the two hash contexts; the caller ends them when this fails.
uint32_t key(uint32_t keyLen, const uint8_t* key, hmac_Ctx* c, _kc_GlobalCtx g) {
    uint32_t rc;
    wipe(c->keyBlock, sizeof c->keyBlock);
    if (keyLen > c->blockLen) {
        if ((rc = c->reset(c->inner, g)) != RC_SUCCESS || (rc = c->hash(c->inner, keyLen, key, g)) != RC_SUCCESS ||
            (rc = c->digestGet(c->inner, c->keyBlock, g)) != RC_SUCCESS)
            return rc;
    } else {
        husw_MemCopy(c->keyBlock, key, keyLen, g);
    }
    if ((rc = c->reset(c->inner, g)) != RC_SUCCESS) return rc;
    for (uint32_t i = 0; i < c->blockLen; ++i) c->keyBlock[i] ^= st_ipad;
    if ((rc = c->hash(c->inner, c->blockLen, c->keyBlock, g)) != RC_SUCCESS) return rc;
    if ((rc = c->reset(c->outer, g)) != RC_SUCCESS) return rc;
    for (uint32_t i = 0; i < c->blockLen; ++i) c->keyBlock[i] ^= st_ipadToOpad;
    return c->hash(c->outer, c->blockLen, c->keyBlock, g);
}

}  // namespace

uint32_t hmac_Init(uint32_t keyLen, const uint8_t* keyBytes, _kc_YieldCtx yield, hmac_Ctx* c, _kc_GlobalCtx g) {
    if (!c) return RC_CONTEXT_MISSING;
    if (c->tag != HMAC_CTX_TAG || c->blockLen > HMAC_KEY_BLOCK_SIZE || c->digestLen > st_maxDigest)
        return RC_CONTEXT_INVALID;
    if (keyLen && !keyBytes) return RC_INPUT_MISSING;
    uint32_t rc = c->begin(c->digestLen, yield, &c->inner, g);
    if (rc == RC_SUCCESS) rc = c->begin(c->digestLen, yield, &c->outer, g);
    if (rc == RC_SUCCESS) rc = key(keyLen, keyBytes, c, g);
    if (rc != RC_SUCCESS) {
        endBoth(c, g);
        return rc;
    }
    c->innerSnapshot = static_cast<uint8_t*>(husw_MemAlloc(c->ctxSize, g));
    c->outerSnapshot = static_cast<uint8_t*>(husw_MemAlloc(c->ctxSize, g));
    if (!c->innerSnapshot || !c->outerSnapshot) {
        freeSnapshots(c, g);
        endBoth(c, g);
        return RC_NO_MEMORY;
    }
    husw_MemCopy(c->innerSnapshot, c->inner, c->ctxSize, g);
    husw_MemCopy(c->outerSnapshot, c->outer, c->ctxSize, g);
    return RC_SUCCESS;
}

uint32_t hmac_Update(hmac_Ctx* c, uint32_t length, const uint8_t* data, _kc_GlobalCtx g) {
    if (!c) return RC_CONTEXT_MISSING;
    return c->hash(c->inner, length, data, g);
}

uint32_t hmac_Final(hmac_Ctx* c, uint32_t outLen, uint8_t* out, _kc_GlobalCtx g) {
    if (!c) return RC_CONTEXT_MISSING;
    uint32_t rc = RC_SUCCESS;
    if (!out)
        rc = RC_OUTPUT_MISSING;
    else if (outLen > c->digestLen)
        rc = RC_LENGTH_INVALID;
    if (rc == RC_SUCCESS) {
        uint8_t buffer[st_maxDigest];
        if ((rc = c->digestGet(c->inner, buffer, g)) == RC_SUCCESS &&
            (rc = c->hash(c->outer, c->digestLen, buffer, g)) == RC_SUCCESS &&
            (rc = c->digestGet(c->outer, buffer, g)) == RC_SUCCESS)
            husw_MemCopy(out, buffer, outLen, g);
        wipe(buffer, sizeof buffer);
    }
    // the outer hash goes back to its keyed state; the inner one keeps the message
    if (c->outerSnapshot) husw_MemCopy(c->outer, c->outerSnapshot, c->ctxSize, g);
    return rc;
}

uint32_t hmac_Release(hmac_Ctx* c, uint32_t outLen, uint8_t* out, _kc_GlobalCtx g) {
    if (!c) return RC_CONTEXT_MISSING;
    uint32_t rc = hmac_Final(c, outLen, out, g);
    freeSnapshots(c, g);
    endBoth(c, g);
    return rc;
}
