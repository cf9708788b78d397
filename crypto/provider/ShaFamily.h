// The seven provider functions of a SHA family, written once over the family's traits.
#ifndef PAV_CRYPTO_PROVIDER_SHAFAMILY_H
#define PAV_CRYPTO_PROVIDER_SHAFAMILY_H

#include "crypto/provider/Memory.h"
#include "platform/sectk/Util.h"
#include "platform/sectk/resultCodes.h"

#include <cstring>

namespace pav::crypto::provider {

// Traits give: Ctx (tag, state, count words, fill, block), Tag, DigestLen, BlockLen, init(Ctx&),
// compress(Ctx&, const uint8_t* block), compressBlocks(Ctx&, const uint8_t* data, size_t count) and
// output(const Ctx&, uint8_t* 64 bytes).
template <typename T>
struct ShaFamily {
    using Ctx = typename T::Ctx;
    static constexpr uint32_t LengthBytes = T::BlockLen / 8;  // 8 or 16 bytes of bit length
    static constexpr uint32_t CountWords = sizeof(Ctx::count) / sizeof(uint32_t);

    static void reset(Ctx& c) {
        std::memset(&c, 0, sizeof c);
        c.tag = T::Tag;
        T::init(c);
    }

    static void addCount(Ctx& c, uint32_t length) {
        uint64_t sum = uint64_t(c.count[0]) + length;
        c.count[0] = uint32_t(sum);
        for (uint32_t i = 1; i < CountWords && (sum >> 32); ++i) {
            sum = uint64_t(c.count[i]) + 1;
            c.count[i] = uint32_t(sum);
        }
    }

    static void absorb(Ctx& c, const uint8_t* data, uint32_t length) {
        addCount(c, length);
        uint32_t room = T::BlockLen - c.fill;
        if (length < room) {
            std::memcpy(c.block + c.fill, data, length);
            c.fill += length;
            return;
        }
        std::memcpy(c.block + c.fill, data, room);
        T::compress(c, c.block);
        data += room;
        length -= room;
        const uint32_t blocks = length / T::BlockLen;
        if (blocks) {
            T::compressBlocks(c, data, blocks);
            data += blocks * T::BlockLen;
            length -= blocks * T::BlockLen;
        }
        std::memcpy(c.block, data, length);
        c.fill = length;
    }

    // Pads and compresses the last block(s); c is spent afterwards.
    static void finish(Ctx& c, uint8_t* digest) {
        c.block[c.fill++] = 0x80;
        std::memset(c.block + c.fill, 0, T::BlockLen - c.fill);
        if (c.fill > T::BlockLen - LengthBytes) {
            T::compress(c, c.block);
            std::memset(c.block, 0, T::BlockLen);
        }
        // bit count = byte count * 8, written big-endian into the last bytes
        uint8_t* end = c.block + T::BlockLen;
        uint32_t carry = 0;
        for (uint32_t i = 0; i < CountWords; ++i) {
            uint32_t bits = (c.count[i] << 3) | carry;
            carry = c.count[i] >> 29;
            for (int b = 0; b < 4; ++b) *--end = uint8_t(bits >> (8 * b));
        }
        T::compress(c, c.block);
        uint8_t full[64];
        T::output(c, full);
        std::memcpy(digest, full, T::DigestLen);
        std::memset(full, 0, sizeof full);
    }

    static Ctx* cast(_kc_Context ctx) { return reinterpret_cast<Ctx*>(ctx); }

    static uint32_t begin(uint32_t digestLen, _kc_YieldCtx, _kc_Context* ctxOut, _kc_GlobalCtx g) {
        if (!ctxOut) return RC_CONTEXT_OUT_MISSING;
        *ctxOut = nullptr;
        if (digestLen != T::DigestLen) return RC_DIGEST_LENGTH_UNSUPPORTED;
        auto* c = static_cast<Ctx*>(husw_MemAllocZero(sizeof(Ctx), g));
        if (!c) return RC_NO_MEMORY;
        reset(*c);
        *ctxOut = reinterpret_cast<_kc_Context>(c);
        return RC_SUCCESS;
    }

    static uint32_t hash(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx) {
        if (!ctx) return RC_CONTEXT_MISSING;
        if (length == 0) return RC_SUCCESS;
        if (!data) return RC_INPUT_MISSING;
        if (cast(ctx)->tag != T::Tag) return RC_CONTEXT_INVALID;
        absorb(*cast(ctx), data, length);
        return RC_SUCCESS;
    }

    static uint32_t end(_kc_Context* ctxInOut, uint8_t* digest, _kc_GlobalCtx g) {
        if (!ctxInOut) return RC_CONTEXT_OUT_MISSING;
        if (!*ctxInOut) return RC_CONTEXT_MISSING;
        Ctx* c = cast(*ctxInOut);
        if (c->tag != T::Tag) return RC_CONTEXT_INVALID;
        if (digest) finish(*c, digest);
        husw_MemWipeFree(c, sizeof(Ctx), g);
        *ctxInOut = nullptr;
        return digest ? RC_SUCCESS : RC_OUTPUT_MISSING;
    }

    static uint32_t ctxReset(_kc_Context ctx, _kc_GlobalCtx) {
        if (!ctx) return RC_CONTEXT_MISSING;
        if (cast(ctx)->tag != T::Tag) return RC_CONTEXT_INVALID;
        reset(*cast(ctx));
        return RC_SUCCESS;
    }

    static uint32_t digestGet(_kc_Context ctx, uint8_t* digest, _kc_GlobalCtx) {
        if (!ctx) return RC_CONTEXT_MISSING;
        if (!digest) return RC_OUTPUT_MISSING;
        if (cast(ctx)->tag != T::Tag) return RC_CONTEXT_INVALID;
        Ctx temp = *cast(ctx);
        finish(temp, digest);
        volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&temp);
        for (size_t i = 0; i < sizeof temp; ++i) p[i] = 0;
        return RC_SUCCESS;
    }

    static uint32_t ctxDuplicate(_kc_Context ctx, _kc_Context* ctxOut, _kc_GlobalCtx g) {
        if (!ctx) return RC_CONTEXT_MISSING;
        if (!ctxOut) return RC_CONTEXT_OUT_MISSING;
        if (cast(ctx)->tag != T::Tag) return RC_CONTEXT_INVALID;
        auto* copy = static_cast<Ctx*>(husw_MemAlloc(sizeof(Ctx), g));
        if (!copy) return RC_NO_MEMORY;
        std::memcpy(copy, cast(ctx), sizeof(Ctx));
        *ctxOut = reinterpret_cast<_kc_Context>(copy);
        return RC_SUCCESS;
    }

    static uint32_t msg(uint32_t digestLen, _kc_YieldCtx yield, uint32_t length, const uint8_t* data, uint8_t* digest,
                        _kc_GlobalCtx g) {
        return hu_UtilDigestMsg(&begin, &hash, &end, digestLen, yield, length, data, digest, g);
    }
};

}  // namespace pav::crypto::provider

// The husw_ names of one family.
#define PAV_DEFINE_SHA(NAME, TRAITS)                                                                            \
    uint32_t husw_##NAME##Begin(uint32_t digestLen, _kc_YieldCtx yield, _kc_Context* ctxOut, _kc_GlobalCtx g) { \
        return pav::crypto::provider::ShaFamily<TRAITS>::begin(digestLen, yield, ctxOut, g);                    \
    }                                                                                                           \
    uint32_t husw_##NAME##Hash(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx g) {        \
        return pav::crypto::provider::ShaFamily<TRAITS>::hash(ctx, length, data, g);                            \
    }                                                                                                           \
    uint32_t husw_##NAME##End(_kc_Context* ctxInOut, uint8_t* digest, _kc_GlobalCtx g) {                        \
        return pav::crypto::provider::ShaFamily<TRAITS>::end(ctxInOut, digest, g);                              \
    }                                                                                                           \
    uint32_t husw_##NAME##CtxReset(_kc_Context ctx, _kc_GlobalCtx g) {                                          \
        return pav::crypto::provider::ShaFamily<TRAITS>::ctxReset(ctx, g);                                      \
    }                                                                                                           \
    uint32_t husw_##NAME##DigestGet(_kc_Context ctx, uint8_t* digest, _kc_GlobalCtx g) {                        \
        return pav::crypto::provider::ShaFamily<TRAITS>::digestGet(ctx, digest, g);                             \
    }                                                                                                           \
    uint32_t husw_##NAME##CtxDuplicate(_kc_Context ctx, _kc_Context* ctxOut, _kc_GlobalCtx g) {                 \
        return pav::crypto::provider::ShaFamily<TRAITS>::ctxDuplicate(ctx, ctxOut, g);                          \
    }                                                                                                           \
    uint32_t husw_##NAME##Msg(uint32_t digestLen, _kc_YieldCtx yield, uint32_t length, const uint8_t* data,     \
                              uint8_t* digest, _kc_GlobalCtx g) {                                               \
        return pav::crypto::provider::ShaFamily<TRAITS>::msg(digestLen, yield, length, data, digest, g);        \
    }

#endif
