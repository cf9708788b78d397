// The SHA providers through the toolkit's hu_ entry points, against FIPS 180-4 examples and OpenSSL.
#include "crypto/provider/Sha.h"
#include "crypto/tests/Bytes.h"
#include "crypto/tests/GlobalCtxGuard.h"
#include "platform/sectk/Hash.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

using namespace pav::crypto::test;

namespace {

// One family as the toolkit's entry points see it, with OpenSSL's counterpart.
struct Family {
    const char* name;
    uint32_t digestLen;
    uint32_t blockLen;
    decltype(&hu_SHA1Begin) begin;
    decltype(&hu_SHA1Hash) hash;
    decltype(&hu_SHA1End) end;
    decltype(&hu_SHA1CtxReset) reset;
    decltype(&hu_SHA1DigestGet) digestGet;
    decltype(&hu_SHA1CtxDuplicate) duplicate;
    decltype(&hu_SHA1Msg) msg;
    const EVP_MD* (*openssl)();
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

#define PAV_FAMILY(NAME, LEN, BLOCK, MD)                                                               \
    Family {                                                                                           \
#NAME, LEN, BLOCK, &hu_##NAME##Begin, &hu_##NAME##Hash, &hu_##NAME##End, &hu_##NAME##CtxReset, \
            &hu_##NAME##DigestGet, &hu_##NAME##CtxDuplicate, &hu_##NAME##Msg, &MD                      \
    }

const Family st_families[] = {
    PAV_FAMILY(SHA1, 20, 64, EVP_sha1),      PAV_FAMILY(SHA224, 28, 64, EVP_sha224),
    PAV_FAMILY(SHA256, 32, 64, EVP_sha256),  PAV_FAMILY(SHA384, 48, 128, EVP_sha384),
    PAV_FAMILY(SHA512, 64, 128, EVP_sha512),
};

Bytes oracle(const Family& f, const Bytes& data) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned len = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &len, f.openssl(), nullptr);
    out.resize(len);
    return out;
}

class ShaTest : public ::testing::TestWithParam<Family> {
protected:
    Bytes digest(const Bytes& data) {
        const Family& f = GetParam();
        _kc_Context ctx = nullptr;
        EXPECT_EQ(RC_SUCCESS, f.begin(f.digestLen, nullptr, &ctx, m_g.get()));
        EXPECT_EQ(RC_SUCCESS, f.hash(ctx, uint32_t(data.size()), data.data(), m_g.get()));
        Bytes out(f.digestLen);
        EXPECT_EQ(RC_SUCCESS, f.end(&ctx, out.data(), m_g.get()));
        EXPECT_EQ(nullptr, ctx);
        return out;
    }

    GlobalCtxGuard m_g;
};

// FIPS 180-4 example digests: "abc", the empty message, and the two-block messages.
struct Example {
    const char* family;
    std::string message;
    const char* digest;
};

const std::string st_448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string st_896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

const Example st_examples[] = {
    {"SHA1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"SHA1", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"SHA1", st_448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"SHA224", "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {"SHA224", st_448, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
    {"SHA256", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"SHA256", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"SHA256", st_448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"SHA384", "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {"SHA384", st_896,
     "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    {"SHA512", "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
     "454d4423643ce80e2a9ac94fa54ca49f"},
    {"SHA512", st_896,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433a"
     "c7d329eeb6dd26545e96e55b874be909"},
};

TEST_P(ShaTest, FipsExamples) {
    int seen = 0;
    for (const auto& ex : st_examples) {
        if (std::string(ex.family) != GetParam().name) continue;
        ++seen;
        EXPECT_EQ(ex.digest, toHex(digest(asBytes(ex.message)))) << ex.family << " of \"" << ex.message << "\"";
    }
    EXPECT_GE(seen, 2);
}

TEST_P(ShaTest, RandomMessagesOfManyLengthsMatchOpenSsl) {
    std::mt19937 rng(1234);
    const Family& f = GetParam();
    for (size_t len = 0; len <= 3 * f.blockLen + 3; ++len) {
        Bytes data = randomBytes(rng, len);
        ASSERT_EQ(toHex(oracle(f, data)), toHex(digest(data))) << "length " << len;
    }
    for (size_t len : {1000u, 4096u, 100001u}) {
        Bytes data = randomBytes(rng, len);
        ASSERT_EQ(toHex(oracle(f, data)), toHex(digest(data))) << "length " << len;
    }
}

TEST_P(ShaTest, PiecewiseFeedingDigestGetAndDuplicate) {
    const Family& f = GetParam();
    std::mt19937 rng(99);
    Bytes data = randomBytes(rng, 5 * f.blockLen + 17);
    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, f.begin(f.digestLen, nullptr, &ctx, m_g.get()));
    size_t half = data.size() / 2;
    // byte by byte for the first half
    for (size_t i = 0; i < half; ++i) ASSERT_EQ(RC_SUCCESS, f.hash(ctx, 1, &data[i], m_g.get()));
    // length 0 with a null pointer leaves the context as it was
    ASSERT_EQ(RC_SUCCESS, f.hash(ctx, 0, nullptr, m_g.get()));
    Bytes mid(f.digestLen);
    ASSERT_EQ(RC_SUCCESS, f.digestGet(ctx, mid.data(), m_g.get()));
    EXPECT_EQ(toHex(oracle(f, Bytes(data.begin(), data.begin() + half))), toHex(mid));

    _kc_Context copy = nullptr;
    ASSERT_EQ(RC_SUCCESS, f.duplicate(ctx, &copy, m_g.get()));
    ASSERT_EQ(RC_SUCCESS, f.hash(ctx, uint32_t(data.size() - half), &data[half], m_g.get()));
    Bytes whole(f.digestLen);
    ASSERT_EQ(RC_SUCCESS, f.end(&ctx, whole.data(), m_g.get()));
    EXPECT_EQ(toHex(oracle(f, data)), toHex(whole));

    // the copy continues on its own
    const uint8_t tail[] = {'x', 'y'};
    ASSERT_EQ(RC_SUCCESS, f.hash(copy, 2, tail, m_g.get()));
    Bytes other(data.begin(), data.begin() + half);
    other.insert(other.end(), tail, tail + 2);
    Bytes copyDigest(f.digestLen);
    ASSERT_EQ(RC_SUCCESS, f.end(&copy, copyDigest.data(), m_g.get()));
    EXPECT_EQ(toHex(oracle(f, other)), toHex(copyDigest));
}

TEST_P(ShaTest, ResetAndOneShot) {
    const Family& f = GetParam();
    Bytes abc = asBytes("abc");
    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, f.begin(f.digestLen, nullptr, &ctx, m_g.get()));
    ASSERT_EQ(RC_SUCCESS, f.hash(ctx, 5, reinterpret_cast<const uint8_t*>("junk!"), m_g.get()));
    ASSERT_EQ(RC_SUCCESS, f.reset(ctx, m_g.get()));
    ASSERT_EQ(RC_SUCCESS, f.hash(ctx, 3, abc.data(), m_g.get()));
    Bytes out(f.digestLen);
    ASSERT_EQ(RC_SUCCESS, f.end(&ctx, out.data(), m_g.get()));
    EXPECT_EQ(toHex(oracle(f, abc)), toHex(out));

    Bytes once(f.digestLen);
    ASSERT_EQ(RC_SUCCESS, f.msg(f.digestLen, nullptr, 3, abc.data(), once.data(), m_g.get()));
    EXPECT_EQ(toHex(out), toHex(once));
    EXPECT_EQ(RC_DIGEST_LENGTH_UNSUPPORTED, f.msg(f.digestLen + 1, nullptr, 3, abc.data(), once.data(), m_g.get()));
}

TEST_P(ShaTest, ArgumentErrors) {
    const Family& f = GetParam();
    _kc_Context ctx = reinterpret_cast<_kc_Context>(0x1);
    EXPECT_EQ(RC_CONTEXT_OUT_MISSING, f.begin(f.digestLen, nullptr, nullptr, m_g.get()));
    EXPECT_EQ(RC_DIGEST_LENGTH_UNSUPPORTED, f.begin(f.digestLen == 32 ? 20 : 32, nullptr, &ctx, m_g.get()));
    EXPECT_EQ(nullptr, ctx);
    EXPECT_EQ(RC_CONTEXT_MISSING, f.hash(nullptr, 1, reinterpret_cast<const uint8_t*>("a"), m_g.get()));
    EXPECT_EQ(RC_CONTEXT_OUT_MISSING, f.end(nullptr, nullptr, m_g.get()));
    EXPECT_EQ(RC_CONTEXT_MISSING, f.end(&ctx, nullptr, m_g.get()));
    EXPECT_EQ(RC_CONTEXT_MISSING, f.reset(nullptr, m_g.get()));

    ASSERT_EQ(RC_SUCCESS, f.begin(f.digestLen, nullptr, &ctx, m_g.get()));
    EXPECT_EQ(RC_INPUT_MISSING, f.hash(ctx, 1, nullptr, m_g.get()));
    EXPECT_EQ(RC_OUTPUT_MISSING, f.digestGet(ctx, nullptr, m_g.get()));
    EXPECT_EQ(RC_CONTEXT_OUT_MISSING, f.duplicate(ctx, nullptr, m_g.get()));
    // a wrong tag is refused, except by a zero-length Hash, which looks at nothing
    uint32_t& tag = *reinterpret_cast<uint32_t*>(ctx);
    uint32_t saved = tag;
    tag ^= 0x10000;
    uint8_t buf[64];
    EXPECT_EQ(RC_CONTEXT_INVALID, f.hash(ctx, 1, buf, m_g.get()));
    EXPECT_EQ(RC_SUCCESS, f.hash(ctx, 0, nullptr, m_g.get()));
    EXPECT_EQ(RC_CONTEXT_INVALID, f.digestGet(ctx, buf, m_g.get()));
    EXPECT_EQ(RC_CONTEXT_INVALID, f.reset(ctx, m_g.get()));
    EXPECT_EQ(RC_CONTEXT_INVALID, f.end(&ctx, buf, m_g.get()));
    EXPECT_NE(nullptr, ctx);
    tag = saved;
    // a null digest abandons the context
    EXPECT_EQ(RC_OUTPUT_MISSING, f.end(&ctx, nullptr, m_g.get()));
    EXPECT_EQ(nullptr, ctx);
}

INSTANTIATE_TEST_SUITE_P(Families, ShaTest, ::testing::ValuesIn(st_families),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShaDispatch, UnregisteredFamilyAndMissingContext) {
    _kc_GlobalCtx g = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_GlobalCtxCreateDefault(&g));
    _kc_Context ctx = nullptr;
    EXPECT_EQ(RC_PROVIDER_MISSING, hu_SHA1Begin(20, nullptr, &ctx, g));
    EXPECT_EQ(RC_GLOBAL_CONTEXT_MISSING, hu_SHA256Begin(32, nullptr, &ctx, nullptr));
    ASSERT_EQ(RC_SUCCESS, husw_RegisterSHA256(g));
    hu_HashBeginFn begin = nullptr;
    ASSERT_EQ(RC_SUCCESS, hu_UtilSHA256BeginNativeGet(&begin, g));
    EXPECT_EQ(&husw_SHA256Begin, begin);
    uint8_t out[32];
    ASSERT_EQ(RC_SUCCESS, hu_SHA256Msg(32, nullptr, 3, reinterpret_cast<const uint8_t*>("abc"), out, g));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", toHex(out, 32));
    EXPECT_EQ(RC_GLOBAL_CONTEXT_MISSING, husw_RegisterSHA1(nullptr));
    hu_GlobalCtxDestroy(&g);
}

}  // namespace
