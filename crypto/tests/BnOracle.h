// OpenSSL BIGNUM as the oracle of the word-array arithmetic.
#ifndef PAV_CRYPTO_TESTS_BNORACLE_H
#define PAV_CRYPTO_TESTS_BNORACLE_H

#include <openssl/bn.h>
#include <openssl/err.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pav::crypto::test {

using Words = std::vector<uint32_t>;

struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

struct BnCtxFree {
    void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
using BnCtx = std::unique_ptr<BN_CTX, BnCtxFree>;

inline Bn newBn() { return Bn(BN_new()); }

inline Bn toBn(const Words& w) {
    std::vector<uint8_t> be;
    for (size_t i = w.size(); i-- > 0;)
        for (int b = 3; b >= 0; --b) be.push_back(uint8_t(w[i] >> (8 * b)));
    return Bn(BN_bin2bn(be.data(), int(be.size()), nullptr));
}

inline Bn toBn(const uint32_t* w, size_t n) { return toBn(Words(w, w + n)); }

// n words; the value must fit.
inline Words toWords(const BIGNUM* bn, size_t n) {
    std::vector<uint8_t> be(4 * n);
    BN_bn2binpad(bn, be.data(), int(be.size()));
    Words w(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &be[4 * (n - 1 - i)];
        w[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    return w;
}

inline std::string hex(const BIGNUM* bn) {
    char* text = BN_bn2hex(bn);
    std::string out(text);
    OPENSSL_free(text);
    return out;
}

inline std::string hex(const Words& w) { return hex(toBn(w).get()); }

// Random words, with a random number of leading words cleared now and then, and runs of all-ones words.
inline Words randomWords(std::mt19937& rng, size_t n, bool sparse = true) {
    Words w(n);
    for (auto& x : w) x = rng();
    if (sparse && n) {
        switch (rng() % 8) {
        case 0:
            for (size_t i = rng() % n; i < n; ++i) w[i] = 0;
            break;
        case 1:
            for (size_t i = 0; i < n; i += 1 + rng() % 3) w[i] = 0xFFFFFFFF;
            break;
        default: break;
        }
    }
    return w;
}

}  // namespace pav::crypto::test

#endif
