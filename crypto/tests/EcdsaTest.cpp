#include "crypto/tests/EccFixture.h"

#include <openssl/ecdsa.h>

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

using SignFn = uint32_t (*)(_kc_Params, _kc_PrivateKey, uint32_t, const uint8_t*, uint32_t*, uint8_t*, uint32_t*,
                            uint8_t*, _kc_GlobalCtx);
using VerifyFn = uint32_t (*)(_kc_Params, _kc_PublicKey, uint32_t, const uint8_t*, uint32_t, const uint8_t*, uint32_t,
                              const uint8_t*, uint32_t*, _kc_GlobalCtx);

struct Signature {
    Bytes s, r;
};

class EcdsaTest : public EccFixture {
protected:
    Signature sign(_kc_PrivateKey priv, const Bytes& digest, SignFn fn = husw_ECDSANoHashSign) {
        Signature sig{Bytes(21), Bytes(21)};
        uint32_t sLen = 21, rLen = 21;
        EXPECT_EQ(RC_SUCCESS, fn(params(), priv, uint32_t(digest.size()), digest.data(), &sLen, sig.s.data(), &rLen,
                                 sig.r.data(), g()));
        return sig;
    }

    // {code, result}
    std::pair<uint32_t, uint32_t> verify(_kc_PublicKey pub, const Bytes& digest, const Signature& sig,
                                         VerifyFn fn = husw_ECDSANoHashVerify) {
        uint32_t result = 7;
        uint32_t rc = fn(params(), pub, uint32_t(digest.size()), digest.data(), uint32_t(sig.s.size()), sig.s.data(),
                         uint32_t(sig.r.size()), sig.r.data(), &result, g());
        return {rc, result};
    }

    static Bytes der(const Signature& sig) {
        ECDSA_SIG* e = ECDSA_SIG_new();
        ECDSA_SIG_set0(e, BN_bin2bn(sig.r.data(), int(sig.r.size()), nullptr),
                       BN_bin2bn(sig.s.data(), int(sig.s.size()), nullptr));
        unsigned char* out = nullptr;
        int len = i2d_ECDSA_SIG(e, &out);
        Bytes bytes(out, out + len);
        OPENSSL_free(out);
        ECDSA_SIG_free(e);
        return bytes;
    }

    static Signature fromDer(const Bytes& bytes) {
        const unsigned char* p = bytes.data();
        ECDSA_SIG* e = d2i_ECDSA_SIG(nullptr, &p, long(bytes.size()));
        Signature sig{Bytes(21), Bytes(21)};
        BN_bn2binpad(ECDSA_SIG_get0_s(e), sig.s.data(), 21);
        BN_bn2binpad(ECDSA_SIG_get0_r(e), sig.r.data(), 21);
        ECDSA_SIG_free(e);
        return sig;
    }

    static bool opensslVerify(EVP_PKEY* key, const Bytes& digest, const Signature& sig) {
        EvpCtx ctx(EVP_PKEY_CTX_new(key, nullptr));
        EVP_PKEY_verify_init(ctx.get());
        Bytes d = der(sig);
        return EVP_PKEY_verify(ctx.get(), d.data(), d.size(), digest.data(), digest.size()) == 1;
    }

    static Signature opensslSign(EVP_PKEY* key, const Bytes& digest) {
        EvpCtx ctx(EVP_PKEY_CTX_new(key, nullptr));
        EVP_PKEY_sign_init(ctx.get());
        size_t len = 0;
        EVP_PKEY_sign(ctx.get(), nullptr, &len, digest.data(), digest.size());
        Bytes out(len);
        EXPECT_EQ(1, EVP_PKEY_sign(ctx.get(), out.data(), &len, digest.data(), digest.size()));
        out.resize(len);
        return fromDer(out);
    }
};

TEST_F(EcdsaTest, OurSignaturesVerifyUnderOpenSslAndTheirsUnderOurs) {
    for (size_t digestLen : {20u, 32u, 64u, 1u}) {
        auto ours = generate();
        EvpKey oursThere = asOpenssl(ours);
        EvpKey theirs = opensslGenerate();
        auto values = opensslValues(theirs.get());
        auto theirsHere = set({}, values.second);
        for (int round = 0; round < 2; ++round) {
            Bytes digest = randomBytes(m_random, digestLen);
            Signature sig = sign(ours.first, digest);
            EXPECT_TRUE(opensslVerify(oursThere.get(), digest, sig)) << digestLen;
            EXPECT_EQ(std::make_pair(RC_SUCCESS, 1u), verify(ours.second, digest, sig));
            Signature theirSig = opensslSign(theirs.get(), digest);
            EXPECT_EQ(std::make_pair(RC_SUCCESS, 1u), verify(theirsHere.second, digest, theirSig)) << digestLen;
        }
    }
}

TEST_F(EcdsaTest, ExpandedPublicKeyVerifiesTheSame) {
    auto k = generate();
    std::vector<std::pair<Bytes, Signature>> signed_;
    for (int round = 0; round < 3; ++round) {
        Bytes digest = randomBytes(m_random, 20);
        signed_.emplace_back(digest, sign(k.first, digest));
    }
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyExpand(params(), 0, k.second, g()));
    for (const auto& [digest, sig] : signed_) {
        EXPECT_EQ(std::make_pair(RC_SUCCESS, 1u), verify(k.second, digest, sig));
        Bytes other = digest;
        other[0] ^= 1;
        EXPECT_EQ(std::make_pair(RC_SUCCESS, 0u), verify(k.second, other, sig));
    }
}

TEST_F(EcdsaTest, ChangedDigestIsAValidNo) {
    auto k = generate();
    Bytes digest = randomBytes(m_random, 20);
    Signature sig = sign(k.first, digest);
    for (size_t bit : {0u, 77u, 159u}) {
        Bytes changed = digest;
        changed[bit / 8] ^= uint8_t(1 << (bit % 8));
        EXPECT_EQ(std::make_pair(RC_SUCCESS, 0u), verify(k.second, changed, sig)) << bit;
    }
    auto other = generate();
    EXPECT_EQ(std::make_pair(RC_SUCCESS, 0u), verify(other.second, digest, sig));
}

TEST_F(EcdsaTest, MalformedSignaturesAreRefused) {
    auto k = generate();
    Bytes digest = randomBytes(m_random, 20);
    Signature good = sign(k.first, digest);
    Bytes n = fromHex("0100000000000000000001f4c8f927aed3ca752257"), zero(21, 0);
    for (const Signature& bad :
         {Signature{n, good.r}, Signature{good.s, n}, Signature{zero, good.r}, Signature{good.s, zero}}) {
        EXPECT_EQ(std::make_pair(RC_SIGNATURE_INVALID, 0u), verify(k.second, digest, bad));
        EXPECT_EQ(std::make_pair(RC_SIGNATURE_INVALID, 0u), verify(k.second, digest, bad, husw_ECNRNoHashVerify));
    }
    Signature shortS{Bytes(good.s.begin() + 1, good.s.end()), good.r};
    EXPECT_EQ(RC_SIG_S_LENGTH_INVALID, verify(k.second, digest, shortS).first);
    Signature shortR{good.s, Bytes(good.r.begin() + 1, good.r.end())};
    EXPECT_EQ(RC_SIG_R_LENGTH_INVALID, verify(k.second, digest, shortR).first);
}

TEST_F(EcdsaTest, SignLengthsAndChecks) {
    auto k = generate();
    Bytes digest(20, 1), buf(21);
    uint32_t sLen = 0, rLen = 0;
    ASSERT_EQ(RC_SUCCESS,
              husw_ECDSANoHashSign(params(), k.first, 20, digest.data(), &sLen, nullptr, &rLen, nullptr, g()));
    EXPECT_EQ(21u, sLen);
    EXPECT_EQ(21u, rLen);
    sLen = 20;
    rLen = 21;
    Bytes r(21);
    EXPECT_EQ(RC_SIG_S_LENGTH_INVALID,
              husw_ECDSANoHashSign(params(), k.first, 20, digest.data(), &sLen, buf.data(), &rLen, r.data(), g()));
    EXPECT_EQ(RC_INPUT_MISSING,
              husw_ECDSANoHashSign(params(), k.first, 20, nullptr, &sLen, buf.data(), &rLen, r.data(), g()));
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID,
              husw_ECDSANoHashSign(params(), k.first, 0, digest.data(), &sLen, buf.data(), &rLen, r.data(), g()));
    EXPECT_EQ(RC_SIG_R_LENGTH_MISSING,
              husw_ECDSANoHashSign(params(), k.first, 20, digest.data(), &sLen, buf.data(), nullptr, r.data(), g()));
    uint32_t result = 5;
    EXPECT_EQ(RC_VALUE_OUT_MISSING, husw_ECDSANoHashVerify(params(), k.second, 20, digest.data(), 21, buf.data(), 21,
                                                           r.data(), nullptr, g()));
    EXPECT_EQ(RC_SIG_R_MISSING,
              husw_ECDSANoHashVerify(params(), k.second, 20, digest.data(), 21, buf.data(), 21, nullptr, &result, g()));
    EXPECT_EQ(0u, result);
}

TEST_F(EcdsaTest, LongDigestsAreCutToTheOrderBits) {
    // A 32-byte digest is used as its leftmost 161 bits: OpenSSL (which truncates the same way) agrees,
    // and a change in the bits beyond does not matter.
    auto k = generate();
    EvpKey there = asOpenssl(k);
    Bytes digest = randomBytes(m_random, 32);
    Signature sig = sign(k.first, digest);
    EXPECT_TRUE(opensslVerify(there.get(), digest, sig));
    Bytes tail = digest;
    tail[31] ^= 0xFF;
    tail[21] ^= 0x7F;  // bits after the first 161
    EXPECT_EQ(std::make_pair(RC_SUCCESS, 1u), verify(k.second, tail, sig));
}

TEST_F(EcdsaTest, NybergRueppelRoundTrip) {
    auto k = generate();
    for (int round = 0; round < 3; ++round) {
        Bytes digest = randomBytes(m_random, 20);
        Signature sig = sign(k.first, digest, husw_ECNRNoHashSign);
        EXPECT_EQ(std::make_pair(RC_SUCCESS, 1u), verify(k.second, digest, sig, husw_ECNRNoHashVerify));
        digest[3] ^= 4;
        EXPECT_EQ(std::make_pair(RC_SUCCESS, 0u), verify(k.second, digest, sig, husw_ECNRNoHashVerify));
    }
}

}  // namespace
}  // namespace pav::crypto::test
