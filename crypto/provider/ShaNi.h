// SHA-1 and SHA-256 compression with the processor's SHA-NI instructions, any number of 64-byte
// blocks per call. Callers check cpu_UseShaNi() first.
#pragma once
#include <cstddef>
#include <cstdint>

void shani_Sha1Blocks(uint32_t* state, const uint8_t* data, size_t blocks);
void shani_Sha256Blocks(uint32_t* state, const uint8_t* data, size_t blocks);
