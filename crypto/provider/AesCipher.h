// AES block cipher (FIPS-197): tables, key expansion, the equivalent inverse cipher's schedule and
// the two block functions that the toolkit's mode utilities drive.
#pragma once
#include <cstddef>
#include <cstdint>

extern const uint8_t aes_Enc4[256];
extern const uint8_t aes_Dec4[256];
extern const uint32_t aes_Enc0[256];
extern const uint32_t aes_Dec0[256];

// Key record handed to the mode utilities with a block function; the first word is not read.
struct AesBlockKey {
    const void* reserved;
    const uint32_t* schedule;
    uint32_t rounds;
};

// Rounds for a key of `bits` (128, 192, 256), 0 for any other length.
uint32_t aes_Rounds(uint32_t bits);

// Expands `bits` of key into 4 * (rounds + 1) words; 0xE110 for a length other than 128, 192, 256.
uint32_t aes_ExpandKey(const uint8_t* key, uint32_t bits, uint32_t* schedule);

// Turns an expanded schedule in place into the equivalent inverse cipher's schedule.
void aes_InvertSchedule(uint32_t* schedule, uint32_t rounds);

uint32_t AESBlockEncrypt(const void* keyRecord, const uint8_t* in, uint8_t* out);
uint32_t AESBlockDecrypt(const void* keyRecord, const uint8_t* in, uint8_t* out);
