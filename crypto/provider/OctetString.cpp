#include "crypto/provider/OctetString.h"

#include "platform/sectk/resultCodes.h"

namespace {

uint8_t byteAt(const uint32_t* words, uint32_t i) { return uint8_t(words[i / 4] >> (8 * (i % 4))); }

// Bytes up to the highest non-zero one.
uint32_t significantBytes(uint32_t nWords, const uint32_t* words) {
    uint32_t significant = 4 * nWords;
    while (significant > 0 && byteAt(words, significant - 1) == 0) --significant;
    return significant;
}

}  // namespace

uint32_t z_ConvertToOS(uint32_t pad, uint32_t nWords, const uint32_t* words, uint32_t length, uint8_t* out) {
    const uint32_t significant = significantBytes(nWords, words);
    const uint32_t written = pad ? length : (significant ? significant : 1);
    if (significant > written || written > length) return 0;
    for (uint32_t i = 0; i < written; ++i) out[written - 1 - i] = i < significant ? byteAt(words, i) : 0;
    return written;
}

uint32_t z_ConvertToOS(uint32_t words, const uint32_t* in, uint32_t outLen, uint8_t* out) {
    return z_ConvertToOS(1, words, in, outLen, out) == outLen ? RC_SUCCESS : RC_OUTPUT_TOO_SMALL;
}

uint32_t z_ConvertFromOS(uint32_t length, const uint8_t* octets, uint32_t nWords, uint32_t* words) {
    uint32_t first = 0;
    while (first < length && octets[first] == 0) ++first;
    if (length - first > 4 * nWords) return RC_VALUE_TOO_LONG;
    for (uint32_t i = 0; i < nWords; ++i) words[i] = 0;
    for (uint32_t i = 0; i < length - first; ++i) words[i / 4] |= uint32_t(octets[length - 1 - i]) << (8 * (i % 4));
    return 0;
}
