// Helpers of the AES, CCM and RSA provider tests: a global context with the providers registered,
// random bytes and OpenSSL's ciphers as the oracle.
#ifndef PAV_CRYPTO_TESTS_PROVIDERTESTSUPPORT_H
#define PAV_CRYPTO_TESTS_PROVIDERTESTSUPPORT_H

#include "crypto/provider/Register.h"
#include "crypto/tests/Bytes.h"
#include "crypto/tests/GlobalCtxGuard.h"
#include "platform/sectk/resultCodes.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace pav::crypto::test {

inline Bytes randomBytes(size_t n) {
    Bytes b(n);
    if (n && RAND_bytes(b.data(), static_cast<int>(n)) != 1) throw std::runtime_error("RAND_bytes failed");
    return b;
}

// Runs one OpenSSL cipher over `in`; `flags` are EVP_CIPHER_CTX flags (key wrap needs one).
inline Bytes evpCrypt(const EVP_CIPHER* cipher, bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in,
                      int flags = 0) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (flags) EVP_CIPHER_CTX_set_flags(ctx, flags);
    Bytes out(in.size() + 32);
    int n = 0, m = 0;
    bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(), encrypt) &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) &&
              EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size())) &&
              EVP_CipherFinal_ex(ctx, out.data() + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) throw std::runtime_error("OpenSSL cipher failed");
    out.resize(static_cast<size_t>(n + m));
    return out;
}

// One global context per test program with the AES, CCM, RSA, hash and random generator providers registered; the
// provider calls of the tests and the providers' own calls into the toolkit go through it.
inline _kc_GlobalCtx testGlobalCtx() {
    static GlobalCtxGuard st_guard;
    static const bool st_registered =
        husw_RegisterAES(st_guard.get()) == RC_SUCCESS && husw_RegisterRSA(st_guard.get()) == RC_SUCCESS;
    EXPECT_TRUE(st_registered);
    return st_guard.get();
}

}  // namespace pav::crypto::test

#endif
