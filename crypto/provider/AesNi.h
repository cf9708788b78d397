// AES with the processor's AES-NI instructions, on the provider's schedules (big-endian words; a
// decryption schedule is the equivalent inverse cipher's). Callers check cpu_UseAesNi() first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/sectk/types.h"

void aesni_EncryptBlock(const uint32_t* schedule, uint32_t rounds, const uint8_t* in, uint8_t* out);
void aesni_DecryptBlock(const uint32_t* schedule, uint32_t rounds, const uint8_t* in, uint8_t* out);

// Independent blocks, eight at a time.
void aesni_Ecb(bool decrypt, const uint32_t* schedule, uint32_t rounds, const uint8_t* in, uint8_t* out, size_t blocks);
// CBC; iv is the chaining value, updated. The output may be the input.
void aesni_CbcEncrypt(const uint32_t* schedule, uint32_t rounds, uint8_t* iv, const uint8_t* in, uint8_t* out,
                      size_t blocks);
void aesni_CbcDecrypt(const uint32_t* schedule, uint32_t rounds, uint8_t* iv, const uint8_t* in, uint8_t* out,
                      size_t blocks);
// CTR on whole blocks: counter is the big-endian counter block whose low `bits` bits count
// (0: all 128), advanced by one per block.
void aesni_Ctr(const uint32_t* schedule, uint32_t rounds, uint8_t* counter, uint32_t bits, const uint8_t* in,
               uint8_t* out, size_t blocks);
// XTS on whole blocks of one data unit: tweak is the current (encrypted) tweak, doubled per block.
void aesni_Xts(bool decrypt, const uint32_t* schedule, uint32_t rounds, uint8_t* tweak, const uint8_t* in, uint8_t* out,
               size_t blocks);

struct AesKey;
struct hu_AESModeState;
// The modes that gain from AES-NI beyond the block function (ECB, CBC, CTR, XTS) on a context's
// state; false when the mode or the arguments are left to the toolkit's mode utilities, whose
// results and result codes these match.
bool aesni_ModeCrypt(bool decrypt, const AesKey* key, uint32_t mode, hu_AESModeState* state, uint32_t len,
                     const uint8_t* in, uint8_t* out, uint32_t* rc, _kc_GlobalCtx g);
