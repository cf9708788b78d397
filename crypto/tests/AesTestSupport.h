// Owning wrappers around AES provider objects for the tests.
#ifndef PAV_CRYPTO_TESTS_AESTESTSUPPORT_H
#define PAV_CRYPTO_TESTS_AESTESTSUPPORT_H
#include "crypto/provider/Aes.h"
#include "crypto/tests/ProviderTestSupport.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {

struct AesParamsHolder {
    _kc_Params p = nullptr;
    _kc_GlobalCtx g = testGlobalCtx();
    explicit AesParamsHolder(uint32_t mode, uint32_t blockBits = 128, _kc_RNGCtx rng = nullptr) {
        EXPECT_EQ(RC_SUCCESS, husw_AESParamsCreate(mode, blockBits, rng, nullptr, &p, g));
    }
    ~AesParamsHolder() {
        if (p) husw_AESParamsDestroy(&p, g);
    }
};

struct AesKeyHolder {
    _kc_Params params;
    _kc_Key k = nullptr;
    _kc_GlobalCtx g = testGlobalCtx();
    using SetFn = uint32_t (*)(_kc_Params, uint32_t, const uint8_t*, _kc_Key*, _kc_GlobalCtx);
    AesKeyHolder(_kc_Params p, const Bytes& key, SetFn set = husw_AESKeySet) : params(p) {
        EXPECT_EQ(RC_SUCCESS, set(p, key.size() * 8, key.data(), &k, g));
    }
    ~AesKeyHolder() {
        if (k) husw_AESKeyDestroy(params, &k, g);
    }
    AesKey* key() const { return reinterpret_cast<AesKey*>(k); }
};

// Begins a context, runs the whole input through it in one call and ends it.
inline Bytes aesRun(_kc_Params params, _kc_Key key, uint32_t mode, const Bytes& iv, const Bytes& in, bool encrypt) {
    _kc_GlobalCtx g = testGlobalCtx();
    _kc_Context ctx = nullptr;
    Bytes out(in.size());
    EXPECT_EQ(RC_SUCCESS, husw_AESBeginV2(params, key, mode, iv.size(), iv.empty() ? nullptr : iv.data(), &ctx, g));
    auto crypt = encrypt ? husw_AESEncrypt : husw_AESDecrypt;
    EXPECT_EQ(RC_SUCCESS, crypt(ctx, in.size(), in.data(), out.data(), g));
    EXPECT_EQ(RC_SUCCESS, husw_AESEnd(&ctx, g));
    return out;
}

}  // namespace pav::crypto::test

#endif
