// Work areas and object access shared by the RSA provider's files.
#ifndef PAV_CRYPTO_PROVIDER_RSAWORK_H
#define PAV_CRYPTO_PROVIDER_RSAWORK_H

#include "crypto/provider/Bignum.h"
#include "crypto/provider/ModArith.h"
#include "crypto/provider/Rsa.h"

#include <cstdint>
#include <vector>

namespace pav::crypto::provider {

// Words that may hold secrets: zero-filled when they go.
class WipedWords {
public:
    explicit WipedWords(uint32_t n = 0) : m_words(n, 0) {}
    ~WipedWords() { wipe(); }
    WipedWords(const WipedWords&) = delete;
    WipedWords& operator=(const WipedWords&) = delete;

    uint32_t* data() { return m_words.data(); }
    const uint32_t* data() const { return m_words.data(); }
    uint32_t size() const { return static_cast<uint32_t>(m_words.size()); }
    uint32_t& operator[](uint32_t i) { return m_words[i]; }
    void wipe() {
        volatile uint32_t* p = m_words.data();
        for (size_t i = 0; i < m_words.size(); ++i) p[i] = 0;
    }

private:
    std::vector<uint32_t> m_words;
};

// Bytes that may hold secrets: zero-filled when they go.
class WipedBytes {
public:
    explicit WipedBytes(uint32_t n = 0) : m_bytes(n, 0) {}
    ~WipedBytes() {
        volatile uint8_t* p = m_bytes.data();
        for (size_t i = 0; i < m_bytes.size(); ++i) p[i] = 0;
    }
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;

    uint8_t* data() { return m_bytes.data(); }
    uint32_t size() const { return static_cast<uint32_t>(m_bytes.size()); }
    uint8_t& operator[](uint32_t i) { return m_bytes[i]; }

private:
    std::vector<uint8_t> m_bytes;
};

// Owns a modulus context for the length of one operation.
class ModCtxHolder {
public:
    explicit ModCtxHolder(_kc_GlobalCtx g) : m_g(g) {}
    ~ModCtxHolder() {
        if (ctx) rsa_ModCtxDestroy(&ctx, m_g);
    }
    ModCtxHolder(const ModCtxHolder&) = delete;
    ModCtxHolder& operator=(const ModCtxHolder&) = delete;

    rsa_ModCtx* ctx = nullptr;

private:
    _kc_GlobalCtx m_g;
};

inline uint32_t roundEven(uint32_t words) { return (words + 1) & ~1u; }

inline uint32_t wordsFor(uint32_t bits) { return roundEven((bits + 31) / 32); }

inline uint32_t bitLength(uint32_t n, const uint32_t* a) {
    uint32_t top;
    return z_bitLength(n, a, &top);
}

inline RsaParams* rsaParams(_kc_Params p) { return reinterpret_cast<RsaParams*>(p); }
inline RsaPublicKey* rsaPublic(_kc_PublicKey k) { return reinterpret_cast<RsaPublicKey*>(k); }
inline RsaPrivateKey* rsaPrivate(_kc_PrivateKey k) { return reinterpret_cast<RsaPrivateKey*>(k); }

}  // namespace pav::crypto::provider

#endif
