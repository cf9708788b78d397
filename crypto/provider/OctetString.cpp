// Big-endian octet strings to and from word arrays.
#include "crypto/provider/Rsa.h"
#include "platform/sectk/resultCodes.h"

uint32_t z_ConvertFromOS(uint32_t len, const uint8_t* os, uint32_t words, uint32_t* out)
{
    for (uint32_t i = 0; i < words; ++i)
        out[i] = 0;
    for (uint32_t i = 0; i < len; ++i) {
        uint32_t pos = len - 1 - i;  // byte position from the least significant end
        if (pos / 4 >= words) {
            if (os[i] != 0)
                return RC_INPUT_INVALID;
            continue;
        }
        out[pos / 4] |= uint32_t(os[i]) << (8 * (pos % 4));
    }
    return RC_SUCCESS;
}

uint32_t z_ConvertToOS(uint32_t words, const uint32_t* in, uint32_t outLen, uint8_t* out)
{
    for (uint32_t w = 0; w < words; ++w) {
        for (uint32_t b = 0; b < 4; ++b) {
            uint32_t pos = 4 * w + b;
            uint8_t v = uint8_t(in[w] >> (8 * b));
            if (pos >= outLen) {
                if (v != 0)
                    return RC_OUTPUT_TOO_SMALL;
                continue;
            }
            out[outLen - 1 - pos] = v;
        }
    }
    for (uint32_t pos = 4 * words; pos < outLen; ++pos)
        out[outLen - 1 - pos] = 0;
    return RC_SUCCESS;
}
