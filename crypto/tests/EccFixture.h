// A global context with the ECC provider and a random generator, secp160r1 params, and OpenSSL keys to match.
#ifndef PAV_CRYPTO_TESTS_ECCFIXTURE_H
#define PAV_CRYPTO_TESTS_ECCFIXTURE_H

#include "crypto/provider/EccParams.h"
#include "crypto/provider/EccSchemes.h"
#include "crypto/provider/Register.h"
#include "crypto/provider/eccResultCodes.h"
#include "crypto/tests/Bytes.h"
#include "crypto/tests/GlobalCtxGuard.h"
#include "platform/sectk/Ecc.h"
#include "platform/sectk/Rng.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <gtest/gtest.h>

namespace pav::crypto::test {

struct EvpKeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using EvpKey = std::unique_ptr<EVP_PKEY, EvpKeyFree>;
struct EvpCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using EvpCtx = std::unique_ptr<EVP_PKEY_CTX, EvpCtxFree>;

// An OpenSSL secp160r1 key from our 21-byte private value and uncompressed public point.
inline EvpKey opensslKey(const Bytes& priv, const Bytes& pubUncompressed) {
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_utf8_string(bld, OSSL_PKEY_PARAM_GROUP_NAME, "secp160r1", 0);
    BIGNUM* d = nullptr;
    if (!priv.empty()) {
        d = BN_bin2bn(priv.data(), int(priv.size()), nullptr);
        OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_PRIV_KEY, d);
    }
    OSSL_PARAM_BLD_push_octet_string(bld, OSSL_PKEY_PARAM_PUB_KEY, pubUncompressed.data(), pubUncompressed.size());
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
    EvpCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(ctx.get());
    EVP_PKEY_fromdata(ctx.get(), &key, priv.empty() ? EVP_PKEY_PUBLIC_KEY : EVP_PKEY_KEYPAIR, params);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(d);
    return EvpKey(key);
}

inline EvpKey opensslGenerate() { return EvpKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "secp160r1")); }

// 21-byte private value and uncompressed public point of an OpenSSL key.
inline std::pair<Bytes, Bytes> opensslValues(EVP_PKEY* key) {
    BIGNUM* d = nullptr;
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PRIV_KEY, &d);
    Bytes priv(21);
    BN_bn2binpad(d, priv.data(), 21);
    BN_clear_free(d);
    Bytes pub(64);
    size_t len = 0;
    EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, pub.data(), pub.size(), &len);
    pub.resize(len);
    return {priv, pub};
}

class EccFixture : public ::testing::Test {
protected:
    EccFixture() {
        EXPECT_EQ(RC_SUCCESS, husw_RegisterECC(g()));
        EXPECT_EQ(RC_SUCCESS, husw_RegisterECCsecp160r1_2(g()));
        uint8_t seed[32];
        uint32_t seedLen = sizeof seed;
        EXPECT_EQ(RC_SUCCESS, hu_SeedFromSystem(&seedLen, seed, g()));
        EXPECT_EQ(RC_SUCCESS, hu_RngCreate(seedLen, seed, nullptr, nullptr, nullptr, &m_rng, g()));
        EXPECT_EQ(RC_SUCCESS, hu_ECCParamsCreate(HU_CURVE_SECP160R1, m_rng, nullptr, &m_params, g()));
    }
    ~EccFixture() override {
        for (auto& k : m_keys)
            husw_ECCKeyDestroy(m_params, k.first ? &k.first : nullptr, k.second ? &k.second : nullptr, g());
        hu_ECCParamsDestroy(&m_params, g());
        hu_RngDestroy(&m_rng, g());
    }

    _kc_GlobalCtx g() const { return m_guard.get(); }
    _kc_Params params() const { return m_params; }

    // A key pair freed with the fixture.
    std::pair<_kc_PrivateKey, _kc_PublicKey> generate() {
        _kc_PrivateKey priv = nullptr;
        _kc_PublicKey pub = nullptr;
        EXPECT_EQ(RC_SUCCESS, husw_ECCKeyGen(m_params, &priv, &pub, g()));
        m_keys.emplace_back(priv, pub);
        return m_keys.back();
    }

    std::pair<_kc_PrivateKey, _kc_PublicKey> set(const Bytes& priv, const Bytes& pub) {
        _kc_PrivateKey k = nullptr;
        _kc_PublicKey q = nullptr;
        EXPECT_EQ(RC_SUCCESS, husw_ECCKeySet(m_params, uint32_t(priv.size()), priv.empty() ? nullptr : priv.data(),
                                             uint32_t(pub.size()), pub.empty() ? nullptr : pub.data(),
                                             priv.empty() ? nullptr : &k, &q, g()));
        m_keys.emplace_back(k, q);
        return m_keys.back();
    }

    // Our keys' values: 21-byte private, public point in the given format (mode restored afterwards).
    Bytes privateValue(_kc_PrivateKey priv) {
        Bytes out(21);
        uint32_t len = 21;
        EXPECT_EQ(RC_SUCCESS, husw_ECCKeyGet(m_params, priv, nullptr, &len, out.data(), nullptr, nullptr, g()));
        return out;
    }

    Bytes publicValue(_kc_PublicKey pub, uint32_t format = 2) {
        uint32_t strict = 0, oldFormat = 0;
        husw_ECCParamsModeGet(m_params, &strict, &oldFormat, g());
        husw_ECCParamsModeSet(0, format, m_params, g());
        Bytes out(41);
        uint32_t len = 41;
        EXPECT_EQ(RC_SUCCESS, husw_ECCKeyGet(m_params, nullptr, pub, nullptr, nullptr, &len, out.data(), g()));
        out.resize(len);
        husw_ECCParamsModeSet(strict, oldFormat, m_params, g());
        return out;
    }

    EvpKey asOpenssl(const std::pair<_kc_PrivateKey, _kc_PublicKey>& k) {
        return opensslKey(k.first ? privateValue(k.first) : Bytes(), publicValue(k.second));
    }

    std::mt19937 m_random{111};

private:
    GlobalCtxGuard m_guard;
    _kc_RNGCtx m_rng = nullptr;
    _kc_Params m_params = nullptr;
    std::vector<std::pair<_kc_PrivateKey, _kc_PublicKey>> m_keys;
};

}  // namespace pav::crypto::test

#endif
