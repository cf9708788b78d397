#include "platform/sectk/AesModes.h"

#include "platform/sectk/resultCodes.h"

#include <cstring>

namespace {

constexpr uint32_t kBlock = 16;

enum Mode : uint32_t {
    ModeEcb = 1,
    ModeCbc = 2,
    ModeCfb128 = 3,
    ModeOfb = 4,
    ModeWrap = 5,
    ModeCfb8 = 6,
    ModeCtr = 7,
    ModeXts = 8
};

void xorBlock(uint8_t* out, const uint8_t* a, const uint8_t* b, uint32_t n = kBlock) {
    if (n == kBlock) {
        uint64_t x[2], y[2];
        std::memcpy(x, a, kBlock);
        std::memcpy(y, b, kBlock);
        x[0] ^= y[0];
        x[1] ^= y[1];
        std::memcpy(out, x, kBlock);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) out[i] = a[i] ^ b[i];
}

uint32_t checkBuffers(uint32_t len, const uint8_t* in, uint8_t* out) {
    if (len != 0 && in == nullptr) return RC_INPUT_MISSING;
    if (len != 0 && out == nullptr) return RC_OUTPUT_MISSING;
    return RC_SUCCESS;
}

// Adds one to the low `bits` bits of the big-endian counter block; the bits above stay.
void incrementCounter(uint8_t* block, uint32_t bits) {
    if (bits == 0 || bits > 128) bits = 128;
    int i = kBlock - 1;
    for (; bits >= 8; bits -= 8, --i) {
        if (++block[i] != 0) return;
    }
    if (bits > 0) {
        uint8_t mask = static_cast<uint8_t>((1u << bits) - 1);
        uint8_t low = static_cast<uint8_t>((block[i] + 1) & mask);
        block[i] = static_cast<uint8_t>((block[i] & ~mask) | low);
    }
}

// Multiplication by x in GF(2^128) with the little-endian byte order of IEEE 1619.
void xtsDouble(uint8_t* t) {
    unsigned carry = 0;
    for (uint32_t i = 0; i < kBlock; ++i) {
        unsigned next = t[i] >> 7;
        t[i] = static_cast<uint8_t>((t[i] << 1) | carry);
        carry = next;
    }
    if (carry) t[0] ^= 0x87;
}

void xtsNextUnit(uint8_t* unit) {
    for (uint32_t i = 0; i < kBlock; ++i) {
        if (++unit[i] != 0) return;
    }
}

// Stream modes: `feedback` chooses how the next key-stream block is made from the register.
enum class Stream { Ofb, Ctr, CfbEncrypt, CfbDecrypt };

uint32_t streamCrypt(Stream kind, hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len,
                     const uint8_t* in, uint8_t* out) {
    if (uint32_t rc = checkBuffers(len, in, out)) return rc;
    for (uint32_t i = 0; i < len; ++i) {
        if (s->used >= kBlock) {
            if (uint32_t rc = block(key, s->iv, s->stream)) return rc;
            s->used = 0;
            if (kind == Stream::Ofb) std::memcpy(s->iv, s->stream, kBlock);
            if (kind == Stream::Ctr) incrementCounter(s->iv, s->param);
        }
        if (s->used == 0 && len - i >= kBlock) {
            // a whole key-stream block at once
            uint8_t c[kBlock];
            std::memcpy(c, in + i, kBlock);  // the output may overwrite the input
            xorBlock(out + i, c, s->stream);
            if (kind == Stream::CfbEncrypt) std::memcpy(s->iv, out + i, kBlock);
            if (kind == Stream::CfbDecrypt) std::memcpy(s->iv, c, kBlock);
            s->used = kBlock;
            i += kBlock - 1;
            continue;
        }
        uint8_t c = in[i];
        uint8_t r = static_cast<uint8_t>(c ^ s->stream[s->used]);
        // CFB feeds the cipher text back into the register, which then becomes the next input.
        if (kind == Stream::CfbEncrypt) s->iv[s->used] = r;
        if (kind == Stream::CfbDecrypt) s->iv[s->used] = c;
        out[i] = r;
        ++s->used;
    }
    return RC_SUCCESS;
}

uint32_t cfb8(bool encrypt, hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
              uint8_t* out) {
    if (uint32_t rc = checkBuffers(len, in, out)) return rc;
    uint8_t ks[kBlock];
    for (uint32_t i = 0; i < len; ++i) {
        if (uint32_t rc = block(key, s->iv, ks)) return rc;
        uint8_t c = in[i];
        uint8_t r = static_cast<uint8_t>(c ^ ks[0]);
        std::memmove(s->iv, s->iv + 1, kBlock - 1);
        s->iv[kBlock - 1] = encrypt ? r : c;
        out[i] = r;
    }
    return RC_SUCCESS;
}

uint32_t xtsUnit(bool encrypt, hu_AESModeState* s, hu_BlockFunc block, const void* key, hu_BlockFunc tweakBlock,
                 const void* tweakKey, uint32_t len, const uint8_t* in, uint8_t* out) {
    uint8_t t[kBlock], buf[kBlock];
    if (uint32_t rc = tweakBlock(tweakKey, s->iv, t)) return rc;
    uint32_t full = len / kBlock;
    uint32_t tail = len % kBlock;
    // With a partial tail, the last full block is handled by the stealing step below.
    uint32_t plain = tail ? full - 1 : full;
    for (uint32_t j = 0; j < plain; ++j) {
        xorBlock(buf, in + j * kBlock, t);
        if (uint32_t rc = block(key, buf, buf)) return rc;
        xorBlock(out + j * kBlock, buf, t);
        xtsDouble(t);
    }
    if (tail) {
        const uint8_t* lastIn = in + plain * kBlock;
        uint8_t* lastOut = out + plain * kBlock;
        uint8_t tNext[kBlock];
        std::memcpy(tNext, t, kBlock);
        xtsDouble(tNext);
        // Encryption uses the earlier tweak first; decryption must undo the later one first.
        const uint8_t* first = encrypt ? t : tNext;
        const uint8_t* second = encrypt ? tNext : t;
        uint8_t cc[kBlock], tailIn[kBlock];
        std::memcpy(tailIn, lastIn + kBlock, tail);
        xorBlock(buf, lastIn, first);
        if (uint32_t rc = block(key, buf, cc)) return rc;
        xorBlock(cc, cc, first);
        std::memcpy(buf, tailIn, tail);
        std::memcpy(buf + tail, cc + tail, kBlock - tail);
        std::memcpy(lastOut + kBlock, cc, tail);
        xorBlock(buf, buf, second);
        if (uint32_t rc = block(key, buf, buf)) return rc;
        xorBlock(lastOut, buf, second);
    }
    xtsNextUnit(s->iv);
    return RC_SUCCESS;
}

uint32_t xts(bool encrypt, hu_AESModeState* s, hu_BlockFunc block, const void* key, hu_BlockFunc tweakBlock,
             const void* tweakKey, uint32_t len, const uint8_t* in, uint8_t* out) {
    if (uint32_t rc = checkBuffers(len, in, out)) return rc;
    uint32_t unit = s->param;
    if (unit < kBlock) return RC_MODE_UNSUPPORTED;
    uint32_t last = len % unit;
    if (len == 0) return RC_SUCCESS;
    if (len < kBlock || (last != 0 && last < kBlock)) return RC_INPUT_LENGTH_INVALID;
    for (uint32_t off = 0; off < len; off += unit) {
        uint32_t n = len - off < unit ? len - off : unit;
        if (uint32_t rc = xtsUnit(encrypt, s, block, key, tweakBlock, tweakKey, n, in + off, out + off)) return rc;
    }
    return RC_SUCCESS;
}

}  // namespace

uint32_t hu_UtilAESModeCtxSet(uint32_t modeWord, uint32_t ivLen, const uint8_t* iv, hu_AESModeState* state,
                              _kc_GlobalCtx) {
    if (state == nullptr) return RC_CONTEXT_MISSING;
    uint32_t mode = modeWord & 0x7F;
    if (mode == 0 || mode > ModeXts) return RC_MODE_UNSUPPORTED;
    bool needsIv = mode != ModeEcb && mode != ModeWrap;
    if (needsIv) {
        if (ivLen != kBlock) return RC_INPUT_LENGTH_INVALID;
        if (iv == nullptr) return RC_INPUT_MISSING;
    }
    std::memset(state, 0, sizeof *state);
    state->mode = mode;
    state->param = modeWord >> 8;
    if (needsIv) std::memcpy(state->iv, iv, kBlock);
    state->used = kBlock;
    return RC_SUCCESS;
}

uint32_t hu_UtilAESECBEncrypt(hu_AESModeState*, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
                              uint8_t* out, _kc_GlobalCtx) {
    if (uint32_t rc = checkBuffers(len, in, out)) return rc;
    if (len % kBlock) return RC_INPUT_LENGTH_INVALID;
    for (uint32_t off = 0; off < len; off += kBlock) {
        if (uint32_t rc = block(key, in + off, out + off)) return rc;
    }
    return RC_SUCCESS;
}

uint32_t hu_UtilAESECBDecrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
                              uint8_t* out, _kc_GlobalCtx g) {
    return hu_UtilAESECBEncrypt(s, block, key, len, in, out, g);
}

uint32_t hu_UtilAESCBCEncrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
                              uint8_t* out, _kc_GlobalCtx) {
    if (uint32_t rc = checkBuffers(len, in, out)) return rc;
    if (len % kBlock) return RC_INPUT_LENGTH_INVALID;
    for (uint32_t off = 0; off < len; off += kBlock) {
        xorBlock(s->iv, s->iv, in + off);
        if (uint32_t rc = block(key, s->iv, s->iv)) return rc;
        std::memcpy(out + off, s->iv, kBlock);
    }
    return RC_SUCCESS;
}

uint32_t hu_UtilAESCBCDecrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
                              uint8_t* out, _kc_GlobalCtx) {
    if (uint32_t rc = checkBuffers(len, in, out)) return rc;
    if (len % kBlock) return RC_INPUT_LENGTH_INVALID;
    uint8_t c[kBlock], p[kBlock];
    for (uint32_t off = 0; off < len; off += kBlock) {
        std::memcpy(c, in + off, kBlock);  // the output may overwrite the input
        if (uint32_t rc = block(key, c, p)) return rc;
        xorBlock(out + off, p, s->iv);
        std::memcpy(s->iv, c, kBlock);
    }
    return RC_SUCCESS;
}

uint32_t hu_UtilAESCFB128Encrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len,
                                 const uint8_t* in, uint8_t* out, _kc_GlobalCtx) {
    return streamCrypt(Stream::CfbEncrypt, s, block, key, len, in, out);
}

uint32_t hu_UtilAESCFB128Decrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len,
                                 const uint8_t* in, uint8_t* out, _kc_GlobalCtx) {
    return streamCrypt(Stream::CfbDecrypt, s, block, key, len, in, out);
}

uint32_t hu_UtilAESOFBEncrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
                              uint8_t* out, _kc_GlobalCtx) {
    return streamCrypt(Stream::Ofb, s, block, key, len, in, out);
}

uint32_t hu_UtilAESCFB8Encrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
                               uint8_t* out, _kc_GlobalCtx) {
    return cfb8(true, s, block, key, len, in, out);
}

uint32_t hu_UtilAESCFB8Decrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
                               uint8_t* out, _kc_GlobalCtx) {
    return cfb8(false, s, block, key, len, in, out);
}

uint32_t hu_UtilAESCTREncrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, uint32_t len, const uint8_t* in,
                              uint8_t* out, _kc_GlobalCtx) {
    return streamCrypt(Stream::Ctr, s, block, key, len, in, out);
}

uint32_t hu_UtilAESXTSEncrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, hu_BlockFunc tweakBlock,
                              const void* tweakKey, uint32_t len, const uint8_t* in, uint8_t* out, _kc_GlobalCtx) {
    return xts(true, s, block, key, tweakBlock, tweakKey, len, in, out);
}

uint32_t hu_UtilAESXTSDecrypt(hu_AESModeState* s, hu_BlockFunc block, const void* key, hu_BlockFunc tweakBlock,
                              const void* tweakKey, uint32_t len, const uint8_t* in, uint8_t* out, _kc_GlobalCtx) {
    return xts(false, s, block, key, tweakBlock, tweakKey, len, in, out);
}
