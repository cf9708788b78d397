// RSA test helpers: OpenSSL keys as the oracle, our params and keys built from their components,
// and the `openssl` command run in a private folder.
#ifndef PAV_CRYPTO_TESTS_RSATESTSUPPORT_H
#define PAV_CRYPTO_TESTS_RSATESTSUPPORT_H

#include "crypto/provider/Rsa.h"
#include "crypto/tests/ProviderTestSupport.h"
#include "platform/sectk/Rng.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace pav::crypto::test {

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

inline PKey opensslKey(unsigned bits) {
    return PKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(bits)), EVP_PKEY_free);
}

// The named component of an OpenSSL RSA key as big-endian octets.
inline Bytes component(EVP_PKEY* key, const char* name) {
    BIGNUM* bn = nullptr;
    if (!EVP_PKEY_get_bn_param(key, name, &bn)) return {};
    Bytes out(BN_num_bytes(bn));
    BN_bn2bin(bn, out.data());
    BN_free(bn);
    return out;
}

struct RsaComponents {
    Bytes n, e, d, p, q, dP, dQ, qInv;
};

inline RsaComponents components(EVP_PKEY* key) {
    return {component(key, OSSL_PKEY_PARAM_RSA_N),         component(key, OSSL_PKEY_PARAM_RSA_E),
            component(key, OSSL_PKEY_PARAM_RSA_D),         component(key, OSSL_PKEY_PARAM_RSA_FACTOR1),
            component(key, OSSL_PKEY_PARAM_RSA_FACTOR2),   component(key, OSSL_PKEY_PARAM_RSA_EXPONENT1),
            component(key, OSSL_PKEY_PARAM_RSA_EXPONENT2), component(key, OSSL_PKEY_PARAM_RSA_COEFFICIENT1)};
}

// An OpenSSL key from components (public only when d is empty).
inline PKey opensslKeyFrom(const RsaComponents& c) {
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    std::vector<BIGNUM*> bns;
    auto push = [&](const char* name, const Bytes& v) {
        if (v.empty()) return;
        BIGNUM* bn = BN_bin2bn(v.data(), int(v.size()), nullptr);
        bns.push_back(bn);
        OSSL_PARAM_BLD_push_BN(bld, name, bn);
    };
    push(OSSL_PKEY_PARAM_RSA_N, c.n);
    push(OSSL_PKEY_PARAM_RSA_E, c.e);
    push(OSSL_PKEY_PARAM_RSA_D, c.d);
    push(OSSL_PKEY_PARAM_RSA_FACTOR1, c.p);
    push(OSSL_PKEY_PARAM_RSA_FACTOR2, c.q);
    push(OSSL_PKEY_PARAM_RSA_EXPONENT1, c.dP);
    push(OSSL_PKEY_PARAM_RSA_EXPONENT2, c.dQ);
    push(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, c.qInv);
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(ctx);
    EVP_PKEY_fromdata(ctx, &key, c.d.empty() ? EVP_PKEY_PUBLIC_KEY : EVP_PKEY_KEYPAIR, params);
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    for (BIGNUM* bn : bns) BN_free(bn);
    return PKey(key, EVP_PKEY_free);
}

inline Bytes sha256(const Bytes& data) {
    Bytes d(32);
    SHA256(data.data(), data.size(), d.data());
    return d;
}

// Params and keys of our provider, released at the end of the test.
struct RsaSetup {
    _kc_GlobalCtx g = testGlobalCtx();
    _kc_RNGCtx rng = nullptr;
    _kc_Params params = nullptr;
    _kc_PrivateKey priv = nullptr;
    _kc_PublicKey pub = nullptr;

    explicit RsaSetup(uint32_t bits, bool withRng = true) {
        if (withRng) {
            Bytes seed = randomBytes(32);
            EXPECT_EQ(RC_SUCCESS, hu_RngCreate(32, seed.data(), nullptr, nullptr, nullptr, &rng, g));
        }
        EXPECT_EQ(RC_SUCCESS, husw_RSAParamsCreate(bits, rng, nullptr, &params, g));
    }
    ~RsaSetup() {
        if (priv) husw_RSAKeyDestroy(params, &priv, nullptr, g);
        if (pub) husw_RSAKeyDestroy(params, nullptr, &pub, g);
        husw_RSAParamsDestroy(&params, g);
        if (rng) hu_RngDestroy(&rng, g);
    }

    // Sets the keys from the components given; empty components are passed as absent.
    uint32_t set(const RsaComponents& c, bool wantPrivate = true, bool wantPublic = true) {
        auto len = [](const Bytes& b) { return uint32_t(b.size()); };
        auto ptr = [](const Bytes& b) { return b.empty() ? nullptr : b.data(); };
        return husw_RSAKeySet(params, len(c.e), ptr(c.e), len(c.n), ptr(c.n), len(c.d), ptr(c.d), len(c.p), ptr(c.p),
                              len(c.q), ptr(c.q), len(c.dP), ptr(c.dP), len(c.dQ), ptr(c.dQ), len(c.qInv), ptr(c.qInv),
                              wantPrivate ? &priv : nullptr, wantPublic ? &pub : nullptr, g);
    }

    // The private key's components as octets (lengths as the key reports them).
    RsaComponents get() {
        RsaComponents c;
        Bytes* parts[] = {&c.n, &c.d, &c.p, &c.q, &c.dP, &c.dQ, &c.qInv};
        uint32_t lens[7] = {};
        EXPECT_EQ(RC_SUCCESS, husw_RSAKeyGetV2(params, priv, nullptr, nullptr, nullptr, &lens[0], nullptr, &lens[1],
                                               nullptr, &lens[2], nullptr, &lens[3], nullptr, &lens[4], nullptr,
                                               &lens[5], nullptr, &lens[6], nullptr, g));
        for (int i = 0; i < 7; ++i) parts[i]->resize(lens[i]);
        EXPECT_EQ(RC_SUCCESS, husw_RSAKeyGetV2(params, priv, nullptr, nullptr, nullptr, &lens[0], c.n.data(), &lens[1],
                                               c.d.data(), &lens[2], c.p.data(), &lens[3], c.q.data(), &lens[4],
                                               c.dP.data(), &lens[5], c.dQ.data(), &lens[6], c.qInv.data(), g));
        uint32_t eLen = 0;
        if (pub) {
            husw_RSAKeyGetV2(params, nullptr, pub, &eLen, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, g);
            c.e.resize(eLen);
            husw_RSAKeyGetV2(params, nullptr, pub, &eLen, c.e.data(), nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, g);
        }
        return c;
    }
};

// Drops leading zero octets, as OpenSSL writes its numbers.
inline Bytes trimmed(Bytes b) {
    size_t i = 0;
    while (i + 1 < b.size() && b[i] == 0) ++i;
    return Bytes(b.begin() + long(i), b.end());
}

// A private folder for files handed to the `openssl` command.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/pav-rsa-XXXXXX";
        m_path = mkdtemp(tmpl) ? tmpl : "";
    }
    ~TempDir() {
        if (!m_path.empty()) std::system(("rm -rf '" + m_path + "'").c_str());
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const Bytes& data) const {
        std::ofstream(file(name), std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }
    Bytes read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeKey(const std::string& name, EVP_PKEY* key) const {
        FILE* f = std::fopen(file(name).c_str(), "w");
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }
    // Runs the openssl command with the arguments; true when it exits with 0.
    bool openssl(const std::string& args) const {
        return std::system(("openssl " + args + " 2>/dev/null").c_str()) == 0;
    }

private:
    std::string m_path;
};

}  // namespace pav::crypto::test

#endif
