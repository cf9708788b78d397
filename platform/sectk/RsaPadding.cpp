#include "platform/sectk/RsaPadding.h"

#include "platform/sectk/Rng.h"
#include "platform/sectk/resultCodes.h"

#include <cstring>

namespace {

constexpr uint32_t st_minPadding = 8;
constexpr uint32_t st_overhead = 3 + st_minPadding;

// All ones when x is zero, else zero; no branch on x.
uint32_t zeroMask(uint32_t x) { return uint32_t((uint64_t(x) - 1) >> 32); }

}  // namespace

uint32_t hu_UtilRSAP1v15EncPad(_kc_RNGCtx rng, uint32_t msgLen, const uint8_t* msg, uint32_t k, uint8_t* block,
                               _kc_GlobalCtx globalCtx) {
    if (!block) return RC_OUTPUT_MISSING;
    if (msgLen && !msg) return RC_INPUT_MISSING;
    if (k < st_overhead || msgLen > k - st_overhead) return RC_INPUT_LENGTH_INVALID;
    if (!rng) return RC_NO_RNG;
    const uint32_t psLen = k - 3 - msgLen;
    uint8_t* ps = block + 2;
    uint32_t rc = hu_RngGetBytes(rng, psLen, ps, globalCtx);
    // zero bytes are drawn again one by one
    for (uint32_t i = 0; rc == RC_SUCCESS && i < psLen; ++i) {
        while (rc == RC_SUCCESS && ps[i] == 0) rc = hu_RngGetBytes(rng, 1, &ps[i], globalCtx);
    }
    if (rc != RC_SUCCESS) {
        std::memset(block, 0, k);
        return rc;
    }
    block[0] = 0x00;
    block[1] = 0x02;
    block[2 + psLen] = 0x00;
    if (msgLen) std::memcpy(block + 3 + psLen, msg, msgLen);
    return RC_SUCCESS;
}

uint32_t hu_UtilRSAP1v15DecDepad(uint32_t k, const uint8_t* block, uint32_t* msgLenInOut, uint8_t* msg, _kc_GlobalCtx) {
    if (!block) return RC_INPUT_MISSING;
    if (!msgLenInOut) return RC_RESULT_LENGTH_MISSING;
    if (k < st_overhead) return RC_DECODING_FAILED;
    // scan the whole block the same way whatever it holds
    uint32_t good = zeroMask(block[0]) & zeroMask(block[1] ^ 0x02u);
    uint32_t separator = 0;  // index of the first zero byte after the padding
    uint32_t found = 0;
    for (uint32_t i = 2; i < k; ++i) {
        uint32_t isZero = zeroMask(block[i]);
        separator |= i & isZero & ~found;
        found |= isZero;
    }
    good &= found;
    good &= ~zeroMask(uint32_t(separator >= 2 + st_minPadding));
    if (!good) return RC_DECODING_FAILED;
    const uint32_t msgLen = k - separator - 1;
    if (!msg) {
        *msgLenInOut = msgLen;
        return RC_SUCCESS;
    }
    if (*msgLenInOut < msgLen) {
        *msgLenInOut = msgLen;
        return RC_OUTPUT_TOO_SMALL;
    }
    std::memcpy(msg, block + separator + 1, msgLen);
    *msgLenInOut = msgLen;
    return RC_SUCCESS;
}
