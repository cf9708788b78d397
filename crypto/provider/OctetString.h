// Big-endian octet strings to and from word arrays (least significant word first).
#ifndef PAV_CRYPTO_PROVIDER_OCTETSTRING_H
#define PAV_CRYPTO_PROVIDER_OCTETSTRING_H

#include <cstdint>

// Writes the value into out (length bytes of room). With pad, exactly length bytes with leading
// zeros; without, the minimal form (one zero byte for 0). Returns the bytes written, 0 when the
// value does not fit.
uint32_t z_ConvertToOS(uint32_t pad, uint32_t nWords, const uint32_t* words, uint32_t length, uint8_t* out);

// Exactly outLen bytes with leading zeros; RC_OUTPUT_TOO_SMALL when the value needs more.
uint32_t z_ConvertToOS(uint32_t words, const uint32_t* in, uint32_t outLen, uint8_t* out);

// Reads big-endian octets of any length into nWords words, zeroing the words above the value.
// More significant bytes than the words hold: RC_VALUE_TOO_LONG, words untouched.
uint32_t z_ConvertFromOS(uint32_t length, const uint8_t* octets, uint32_t nWords, uint32_t* words);

#endif
