#include "crypto/provider/EccPoint.h"
#include "crypto/tests/EccFixture.h"
#include "platform/sectk/GlobalCtx.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

class EccKeysTest : public EccFixture {};

TEST_F(EccKeysTest, FreshParamsAreCompressedNonStrict) {
    uint32_t strict = 9, format = 9;
    ASSERT_EQ(RC_SUCCESS, husw_ECCParamsModeGet(params(), &strict, &format, g()));
    EXPECT_EQ(0u, strict);
    EXPECT_EQ(4u, format);
    auto k = generate();
    uint32_t privLen = 0, pubLen = 0;
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyGet(params(), k.first, k.second, &privLen, nullptr, &pubLen, nullptr, g()));
    EXPECT_EQ(21u, privLen);
    EXPECT_EQ(21u, pubLen);
    Bytes pub(21);
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyGet(params(), nullptr, k.second, nullptr, nullptr, &pubLen, pub.data(), g()));
    EXPECT_TRUE(pub[0] == 2 || pub[0] == 3);
    ASSERT_EQ(RC_SUCCESS, hu_ECCParamsModeSet(0, 2, params(), g()));
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyGet(params(), nullptr, k.second, nullptr, nullptr, &pubLen, nullptr, g()));
    EXPECT_EQ(41u, pubLen);
    EXPECT_EQ(4, publicValue(k.second)[0]);
}

TEST_F(EccKeysTest, ModeArguments) {
    EXPECT_EQ(RC_INPUT_INVALID, husw_ECCParamsModeSet(2, 4, params(), g()));
    EXPECT_EQ(RC_INPUT_INVALID, husw_ECCParamsModeSet(0, 3, params(), g()));
    EXPECT_EQ(RC_PARAMS_MISSING, husw_ECCParamsModeSet(0, 4, nullptr, g()));
    EXPECT_EQ(RC_PARAMS_MISSING, husw_ECCParamsModeGet(nullptr, nullptr, nullptr, g()));
}

TEST_F(EccKeysTest, PublicKeyIsPrivateTimesGByOpenSsl) {
    for (int round = 0; round < 5; ++round) {
        auto k = generate();
        EvpKey ours = asOpenssl(k);
        ASSERT_TRUE(ours);
        EvpCtx check(EVP_PKEY_CTX_new(ours.get(), nullptr));
        EXPECT_EQ(1, EVP_PKEY_pairwise_check(check.get()));
        // and the other way: OpenSSL's private value gives OpenSSL's public point
        EvpKey theirs = opensslGenerate();
        auto values = opensslValues(theirs.get());
        auto set = this->set(values.first, {});
        EXPECT_EQ(toHex(values.second), toHex(publicValue(set.second)));
    }
}

TEST_F(EccKeysTest, PublicKeyFormatsDecodeToTheSamePoint) {
    auto k = generate();
    Bytes uncompressed = publicValue(k.second, 2);
    for (uint32_t format : {2u, 4u, 6u}) {
        Bytes encoded = publicValue(k.second, format);
        auto copy = set({}, encoded);
        EXPECT_EQ(toHex(uncompressed), toHex(publicValue(copy.second))) << format;
    }
    Bytes hybrid = publicValue(k.second, 6);
    EXPECT_EQ(6 + (uncompressed[40] & 1), hybrid[0]);
}

TEST_F(EccKeysTest, StrictModeRefusesOtherFormats) {
    auto k = generate();
    Bytes uncompressed = publicValue(k.second, 2);
    ASSERT_EQ(RC_SUCCESS, husw_ECCParamsModeSet(1, 4, params(), g()));
    _kc_PublicKey q = nullptr;
    EXPECT_EQ(RC_INPUT_INVALID, husw_ECCKeySet(params(), 0, nullptr, 41, uncompressed.data(), nullptr, &q, g()));
    EXPECT_EQ(nullptr, q);
    ASSERT_EQ(RC_SUCCESS, husw_ECCParamsModeSet(0, 4, params(), g()));
    auto accepted = set({}, uncompressed);
    EXPECT_NE(nullptr, accepted.second);
}

// Encodings that are not points of the curve, each refused.
TEST_F(EccKeysTest, PointDecodingRefusesPointsOffTheCurve) {
    auto k = generate();
    Bytes good = publicValue(k.second, 2);
    struct Case {
        const char* name;
        Bytes value;
        uint32_t code;
    };
    std::vector<Case> cases;
    Bytes yPlusOne = good;
    yPlusOne[40] ^= 1;
    cases.push_back({"y changed by one", yPlusOne, RC_INPUT_INVALID});
    Bytes xIsP = fromHex("04 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF7FFFFFFF");
    xIsP.insert(xIsP.end(), good.begin() + 21, good.end());
    cases.push_back({"x equal to p", xIsP, RC_INPUT_INVALID});
    cases.push_back({"format byte 5", Bytes{5}, RC_INPUT_INVALID});
    Bytes five = good;
    five[0] = 5;
    cases.push_back({"format 5", five, RC_INPUT_INVALID});
    Bytes zero(41, 0);
    zero[0] = 4;
    cases.push_back({"(0, 0)", zero, RC_INPUT_INVALID});
    // x with no square root of x^3 + a x + b: search a few small x
    std::vector<Case> noRoot;
    for (uint8_t x = 1; x < 40 && noRoot.empty(); ++x) {
        Bytes compressed(21, 0);
        compressed[0] = 2;
        compressed[20] = x;
        _kc_PublicKey q = nullptr;
        if (husw_ECCKeySet(params(), 0, nullptr, 21, compressed.data(), nullptr, &q, g()) == RC_INPUT_INVALID)
            noRoot.push_back({"compressed x without a root", compressed, RC_INPUT_INVALID});
        else
            husw_ECCKeyDestroy(params(), nullptr, &q, g());
    }
    ASSERT_FALSE(noRoot.empty());
    cases.insert(cases.end(), noRoot.begin(), noRoot.end());
    Bytes shortValue(good.begin(), good.end() - 1);
    cases.push_back({"one byte short", shortValue, RC_PUBLIC_LENGTH_INVALID});
    for (const Case& c : cases) {
        _kc_PublicKey q = nullptr;
        EXPECT_EQ(c.code,
                  husw_ECCKeySet(params(), 0, nullptr, uint32_t(c.value.size()), c.value.data(), nullptr, &q, g()))
            << c.name;
        EXPECT_EQ(nullptr, q) << c.name;
    }
}

TEST_F(EccKeysTest, PrivateValueChecks) {
    _kc_PrivateKey k = nullptr;
    _kc_PublicKey q = nullptr;
    Bytes twenty(20, 1), zeros(21, 0);
    EXPECT_EQ(RC_PRIVATE_LENGTH_INVALID, husw_ECCKeySet(params(), 20, twenty.data(), 0, nullptr, &k, &q, g()));
    EXPECT_EQ(RC_PRIVATE_KEY_ZERO, husw_ECCKeySet(params(), 21, zeros.data(), 0, nullptr, &k, &q, g()));
    EXPECT_EQ(nullptr, k);
    EXPECT_EQ(nullptr, q);
    EXPECT_EQ(RC_PRIVATE_VALUE_MISSING, husw_ECCKeySet(params(), 0, nullptr, 0, nullptr, &k, nullptr, g()));
    EXPECT_EQ(RC_PUBLIC_VALUE_MISSING, husw_ECCKeySet(params(), 0, nullptr, 0, nullptr, nullptr, &q, g()));
    Bytes pub = publicValue(generate().second, 2);
    EXPECT_EQ(RC_PRIVATE_VALUE_MISSING, husw_ECCKeySet(params(), 21, nullptr, 41, pub.data(), nullptr, &q, g()));
    EXPECT_EQ(RC_PUBLIC_VALUE_MISSING, husw_ECCKeySet(params(), 0, nullptr, 41, nullptr, nullptr, &q, g()));
}

TEST_F(EccKeysTest, PrivateValuesOutsideTheOrderAreRefused) {
    // n of secp160r1 and its neighbours, as 21-byte values
    const std::string n = "0100000000000000000001f4c8f927aed3ca752257";
    struct Case {
        const char* name;
        std::string hex;
        uint32_t code;
    };
    const Case cases[] = {
        {"zero", std::string(42, '0'), RC_PRIVATE_KEY_ZERO},
        {"n", n, RC_PRIVATE_KEY_INVALID},
        {"n + 1", "0100000000000000000001f4c8f927aed3ca752258", RC_PRIVATE_KEY_INVALID},
        {"2^168 - 1", std::string(42, 'f'), RC_PRIVATE_KEY_INVALID},
        {"all ones above n", "01" + std::string(40, 'f'), RC_PRIVATE_KEY_INVALID},
    };
    for (const Case& c : cases) {
        Bytes d = fromHex(c.hex);
        ASSERT_EQ(21u, d.size()) << c.name;
        _kc_PrivateKey k = nullptr;
        _kc_PublicKey q = nullptr;
        EXPECT_EQ(c.code, husw_ECCKeySet(params(), 21, d.data(), 0, nullptr, &k, &q, g())) << c.name;
        EXPECT_EQ(c.code, husw_ECCKeySet(params(), 21, d.data(), 0, nullptr, &k, nullptr, g())) << c.name;
        EXPECT_EQ(c.code, husw_ECCKeySet(params(), 21, d.data(), 0, nullptr, nullptr, &q, g())) << c.name;
        EXPECT_EQ(nullptr, k) << c.name;
        EXPECT_EQ(nullptr, q) << c.name;
    }
    // n - 1 (the largest key) and 2^160 (n has 161 bits) are keys, and OpenSSL agrees with the pairs
    for (const char* hex :
         {"0100000000000000000001f4c8f927aed3ca752256", "010000000000000000000000000000000000000000"}) {
        auto key = set(fromHex(hex), {});
        EvpKey ours = asOpenssl(key);
        ASSERT_TRUE(ours) << hex;
        EvpCtx check(EVP_PKEY_CTX_new(ours.get(), nullptr));
        EXPECT_EQ(1, EVP_PKEY_pairwise_check(check.get())) << hex;
    }
}

TEST_F(EccKeysTest, SettingFromPrivateGivesTheSamePublicKey) {
    auto k = generate();
    Bytes d = privateValue(k.first);
    auto again = set(d, {});
    EXPECT_EQ(toHex(d), toHex(privateValue(again.first)));
    EXPECT_EQ(toHex(publicValue(k.second)), toHex(publicValue(again.second)));
}

TEST_F(EccKeysTest, GetChecksBuffers) {
    auto k = generate();
    Bytes buf(41);
    uint32_t len = 20;
    EXPECT_EQ(RC_PRIVATE_LENGTH_INVALID,
              husw_ECCKeyGet(params(), k.first, nullptr, &len, buf.data(), nullptr, nullptr, g()));
    EXPECT_EQ(RC_PUBLIC_LENGTH_INVALID,
              husw_ECCKeyGet(params(), nullptr, k.second, nullptr, nullptr, &len, buf.data(), g()));
    EXPECT_EQ(RC_NOTHING_REQUESTED, husw_ECCKeyGet(params(), nullptr, nullptr, &len, nullptr, &len, nullptr, g()));
    EXPECT_EQ(RC_LENGTH_OUT_MISSING,
              husw_ECCKeyGet(params(), k.first, nullptr, nullptr, nullptr, nullptr, nullptr, g()));
}

TEST_F(EccKeysTest, KeyGenWithoutGeneratorFails) {
    _kc_Params bare = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_ECCParamsCreate(HU_CURVE_SECP160R1, nullptr, nullptr, &bare, g()));
    _kc_PrivateKey k = nullptr;
    _kc_PublicKey q = nullptr;
    EXPECT_EQ(RC_NO_RNG, husw_ECCKeyGen(bare, &k, &q, g()));
    EXPECT_EQ(nullptr, k);
    EXPECT_EQ(nullptr, q);
    EXPECT_EQ(RC_SUCCESS, husw_ECCParamsDestroy(&bare, g()));
    EXPECT_EQ(nullptr, bare);
    EXPECT_EQ(RC_PARAMS_MISSING, husw_ECCParamsDestroy(&bare, g()));
}

TEST_F(EccKeysTest, DestroySetsPointersAndRefusesNull) {
    _kc_PrivateKey k = nullptr;
    _kc_PublicKey q = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyGen(params(), &k, &q, g()));
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyDestroy(params(), &k, &q, g()));
    EXPECT_EQ(nullptr, k);
    EXPECT_EQ(nullptr, q);
    EXPECT_EQ(RC_PRIVATE_KEY_MISSING, husw_ECCKeyDestroy(params(), &k, nullptr, g()));
    EXPECT_EQ(RC_PUBLIC_KEY_MISSING, husw_ECCKeyDestroy(params(), &k, &q, g()));
}

TEST_F(EccKeysTest, ExportImportRoundTrip) {
    auto k = generate();
    uint32_t len = 0;
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyPairExportData(params(), k.first, k.second, &len, nullptr, g()));
    EXPECT_EQ(21u + 21 + 10, len);
    Bytes data(len);
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyPairExportData(params(), k.first, k.second, &len, data.data(), g()));
    EXPECT_EQ(
        "0102"
        "0000000c"
        "0015",
        toHex(data).substr(0, 16));
    _kc_Params p2 = nullptr;
    _kc_PrivateKey k2 = nullptr;
    _kc_PublicKey q2 = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyPairImportData(len, data.data(), nullptr, nullptr, &p2, &k2, &q2, g()));
    Bytes again(len);
    uint32_t len2 = len;
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyPairExportData(p2, k2, q2, &len2, again.data(), g()));
    EXPECT_EQ(toHex(data), toHex(again));
    husw_ECCKeyDestroy(p2, &k2, &q2, g());
    husw_ECCParamsDestroy(&p2, g());

    Bytes wrongVersion = data;
    wrongVersion[1] = 3;
    EXPECT_EQ(RC_FORMAT_VERSION_UNSUPPORTED,
              husw_ECCKeyPairImportData(len, wrongVersion.data(), nullptr, nullptr, &p2, &k2, &q2, g()));
    EXPECT_EQ(RC_INPUT_TOO_SHORT, husw_ECCKeyPairImportData(5, data.data(), nullptr, nullptr, &p2, &k2, &q2, g()));
    EXPECT_EQ(RC_INPUT_INVALID, husw_ECCKeyPairImportData(20, data.data(), nullptr, nullptr, &p2, &k2, &q2, g()));
    EXPECT_EQ(nullptr, p2);
}

TEST_F(EccKeysTest, ParamsGetReportsTheCurve) {
    uint32_t fieldType = 0, pLen = 20, seedLen = 20, aLen = 20, bLen = 20, GLen = 21, nLen = 21, hLen = 21, oidLen = 7;
    Bytes p(20), seed(20), a(20), b(20), G(21), n(21), h(21), oid(7);
    ASSERT_EQ(RC_SUCCESS,
              husw_ECCParamsGet(params(), &fieldType, &pLen, p.data(), &seedLen, seed.data(), &aLen, a.data(), &bLen,
                                b.data(), &GLen, G.data(), &nLen, n.data(), &hLen, h.data(), &oidLen, oid.data(), g()));
    EXPECT_EQ(3u, fieldType);
    EXPECT_EQ("ffffffffffffffffffffffffffffffff7fffffff", toHex(p));
    EXPECT_EQ("1c97befc54bd7a8b65acf89f81d4d4adc565fa45", toHex(b));
    EXPECT_EQ("024a96b5688ef573284664698968c38bb913cbfc82", toHex(G));
    EXPECT_EQ("0100000000000000000001f4c8f927aed3ca752257", toHex(n));
    EXPECT_EQ("000000000000000000000000000000000000000001", toHex(h));
    EXPECT_EQ("06052b81040008", toHex(oid));
    uint32_t small = 19;
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL,
              husw_ECCParamsGet(params(), nullptr, &small, p.data(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, g()));
    EXPECT_EQ(20u, small);
}

TEST_F(EccKeysTest, ExpandedKeyMultipliesTheSame) {
    auto k = generate();
    auto other = generate();
    uint32_t len = 20;
    Bytes before(20), after(20);
    ASSERT_EQ(RC_SUCCESS, husw_ECDHRawSharedGen(params(), other.first, k.second, &len, before.data(), g()));
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyExpand(params(), 0, k.second, g()));
    EXPECT_NE(nullptr, ecc_public(k.second)->Q->combTable);
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyExpand(params(), 0, k.second, g()));  // already expanded: left alone
    ASSERT_EQ(RC_SUCCESS, husw_ECDHRawSharedGen(params(), other.first, k.second, &len, after.data(), g()));
    EXPECT_EQ(toHex(before), toHex(after));
    EXPECT_EQ(RC_PUBLIC_KEY_MISSING, husw_ECCKeyExpand(params(), 0, nullptr, g()));
}

TEST_F(EccKeysTest, KeyPairCopyHoldsTheSameValues) {
    auto k = generate();
    _kc_PrivateKey k2 = nullptr;
    _kc_PublicKey q2 = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyPairCopy(params(), k.first, k.second, &k2, &q2, g()));
    EXPECT_NE(k.first, k2);
    EXPECT_EQ(toHex(privateValue(k.first)), toHex(privateValue(k2)));
    EXPECT_EQ(toHex(publicValue(k.second)), toHex(publicValue(q2)));
    husw_ECCKeyDestroy(params(), &k2, &q2, g());
    ASSERT_EQ(RC_SUCCESS, husw_ECCKeyPairCopy(params(), nullptr, k.second, &k2, &q2, g()));
    EXPECT_EQ(nullptr, k2);
    EXPECT_EQ(toHex(publicValue(k.second)), toHex(publicValue(q2)));
    husw_ECCKeyDestroy(params(), nullptr, &q2, g());
}

int st_multCalls = 0;

uint32_t countingMult(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g) {
    ++st_multCalls;
    return P->multiply(c, k, P, R, g);
}

TEST_F(EccKeysTest, PlatformMayReplacePointMultiplication) {
    auto a = generate(), b = generate();
    hu_EccArithOverrides overrides{};
    overrides.pointMult = countingMult;
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxSetEccArithPtrs(g(), &overrides));
    st_multCalls = 0;
    Bytes z(20);
    uint32_t len = 20;
    ASSERT_EQ(RC_SUCCESS, husw_ECDHRawSharedGen(params(), a.first, b.second, &len, z.data(), g()));
    EXPECT_EQ(1, st_multCalls);
    overrides.pointMult = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxSetEccArithPtrs(g(), &overrides));
    Bytes again(20);
    ASSERT_EQ(RC_SUCCESS, husw_ECDHRawSharedGen(params(), a.first, b.second, &len, again.data(), g()));
    EXPECT_EQ(1, st_multCalls);
    EXPECT_EQ(toHex(z), toHex(again));
}

}  // namespace
}  // namespace pav::crypto::test
