// CCM and CCM*: RFC 3610 packets, SP 800-38C examples, OpenSSL, tampering and the edge cases.
#include "crypto/provider/Ccm.h"
#include "crypto/tests/AesTestSupport.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {
namespace {

// OpenSSL's CCM as the oracle: cipher text followed by the tag.
Bytes evpCcm(const Bytes& key, const Bytes& nonce, const Bytes& aad, const Bytes& plain, size_t tagLen) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ccm()
                               : key.size() == 24 ? EVP_aes_192_ccm()
                                                  : EVP_aes_256_ccm();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(plain.size() + tagLen);
    int n = 0;
    bool ok = EVP_EncryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr) &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, static_cast<int>(tagLen), nullptr) &&
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce.data()) &&
              EVP_EncryptUpdate(ctx, nullptr, &n, nullptr, static_cast<int>(plain.size())) &&
              (aad.empty() || EVP_EncryptUpdate(ctx, nullptr, &n, aad.data(), static_cast<int>(aad.size()))) &&
              EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), static_cast<int>(plain.size())) &&
              EVP_EncryptFinal_ex(ctx, out.data() + n, &n) &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, static_cast<int>(tagLen), out.data() + plain.size());
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) throw std::runtime_error("OpenSSL CCM failed");
    return out;
}

Bytes counting(size_t from, size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(from + i);
    return b;
}

// An AES key and a CCM (or CCM*) key around it.
struct CcmSetup {
    AesParamsHolder params{AES_MODE_CBC};
    AesKeyHolder aes;
    _kc_Key ccm = nullptr;
    bool star;
    CcmSetup(const Bytes& key, bool star_ = false) : aes(params.p, key), star(star_) {
        auto set = star ? husw_AuthEncCcmStarKeySet : husw_AuthEncCcmKeySet;
        EXPECT_EQ(RC_SUCCESS, set(params.p, aes.k, &ccm, params.g));
    }
    ~CcmSetup() { (star ? husw_AuthEncCcmStarKeyDestroy : husw_AuthEncCcmKeyDestroy)(&ccm, params.g); }

    // One-shot encryption: cipher text followed by the tag.
    Bytes seal(const Bytes& nonce, const Bytes& aad, const Bytes& plain, size_t tagLen) {
        Bytes out(plain.size() + tagLen);
        auto fn = star ? husw_AuthEncCcmStarEncryptMsg : husw_AuthEncCcmEncryptMsg;
        EXPECT_EQ(RC_SUCCESS, fn(params.p, 0, ccm, nonce.size(), nonce.data(), aad.size(), aad.data(), plain.size(),
                                 plain.data(), tagLen, out.data() + plain.size(), out.data(), params.g));
        return out;
    }

    uint32_t open(const Bytes& nonce, const Bytes& aad, const Bytes& sealed, size_t tagLen, Bytes& plain) {
        plain.assign(sealed.size() - tagLen, 0xEE);
        auto fn = star ? husw_AuthEncCcmStarDecryptMsg : husw_AuthEncCcmDecryptMsg;
        return fn(params.p, 0, ccm, nonce.size(), nonce.data(), aad.size(), aad.data(), plain.size(), sealed.data(),
                  tagLen, sealed.data() + plain.size(), plain.data(), params.g);
    }
};

TEST(AesCcmTest, Rfc3610PacketVectors) {
    // Packet vectors 1 to 12: key C0..CF, nonce 00 00 00 nn 02 01 00 A0..A5, packets of counting bytes.
    const struct {
        size_t total, header, tag;
    } packets[] = {{31, 8, 8},  {32, 8, 8},  {33, 8, 8},  {31, 12, 8},  {32, 12, 8},  {33, 12, 8},
                   {31, 8, 10}, {32, 8, 10}, {33, 8, 10}, {31, 12, 10}, {32, 12, 10}, {33, 12, 10}};
    Bytes key = counting(0xC0, 16);
    CcmSetup ccm(key);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE("packet vector " + std::to_string(i + 1));
        Bytes nonce = fromHex("00000000020100a0a1a2a3a4a5");
        nonce[3] = static_cast<uint8_t>(3 + i);
        Bytes packet = counting(0, packets[i].total);
        Bytes aad(packet.begin(), packet.begin() + packets[i].header);
        Bytes plain(packet.begin() + packets[i].header, packet.end());
        Bytes sealed = ccm.seal(nonce, aad, plain, packets[i].tag);
        if (i == 0) {
            EXPECT_EQ("588c979a61c663d2f066d0c2c0f989806d5f6b61dac38417e8d12cfdf926e0", toHex(sealed));
        }
        EXPECT_EQ(toHex(evpCcm(key, nonce, aad, plain, packets[i].tag)), toHex(sealed));
        Bytes back;
        EXPECT_EQ(RC_SUCCESS, ccm.open(nonce, aad, sealed, packets[i].tag, back));
        EXPECT_EQ(plain, back);
    }
}

struct Sp80038cCase {
    const char* name;
    size_t nonceLen, aadLen, plainLen, tagLen;
    const char* sealed;
};

const Sp80038cCase kSp80038c[] = {
    {"C.1", 7, 8, 4, 4, "7162015b4dac255d"},
    {"C.2", 8, 16, 16, 6, "d2a1f0e051ea5f62081a7792073d593d1fc64fbfaccd"},
    {"C.3", 12, 20, 24, 8, "e3b201a9f5b71a7a9b1ceaeccd97e70b6176aad9a4428aa5484392fbc1b09951"},
    {"C.4", 13, 65536, 32, 14,
     "69915dad1e84c6376a68c2967e4dab615ae0fd1faec44cc484828529463ccf72b4ac6bec93e8598e7f0dadbcea5b"},
};

TEST(AesCcmTest, Sp80038cExamplesOneShotAndIncremental) {
    CcmSetup ccm(counting(0x40, 16));
    _kc_GlobalCtx g = ccm.params.g;
    for (const auto& c : kSp80038c) {
        SCOPED_TRACE(c.name);
        Bytes nonce = counting(0x10, c.nonceLen), aad = counting(0, c.aadLen), plain = counting(0x20, c.plainLen);
        EXPECT_EQ(c.sealed, toHex(ccm.seal(nonce, aad, plain, c.tagLen)));

        _kc_Context ctx = nullptr;
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmBegin(ccm.params.p, ccm.ccm, c.nonceLen, nonce.data(), c.aadLen,
                                                   c.plainLen, c.tagLen, &ctx, g));
        size_t half = c.aadLen / 2;
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmAuthenticate(ctx, half, aad.data(), g));
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmAuthenticate(ctx, c.aadLen - half, aad.data() + half, g));
        Bytes sealed(c.plainLen + c.tagLen);
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmEncrypt(ctx, 1, plain.data(), sealed.data(), g));
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmEncrypt(ctx, c.plainLen - 1, plain.data() + 1, sealed.data() + 1, g));
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmEncryptEnd(&ctx, c.tagLen, sealed.data() + c.plainLen, g));
        EXPECT_EQ(nullptr, ctx);
        EXPECT_EQ(c.sealed, toHex(sealed));

        Bytes back(c.plainLen);
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmBegin(ccm.params.p, ccm.ccm, c.nonceLen, nonce.data(), c.aadLen,
                                                   c.plainLen, c.tagLen, &ctx, g));
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmAuthenticate(ctx, c.aadLen, aad.data(), g));
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmDecrypt(ctx, c.plainLen, sealed.data(), back.data(), g));
        EXPECT_EQ(RC_SUCCESS, husw_AuthEncCcmDecryptEnd(&ctx, c.tagLen, sealed.data() + c.plainLen, g));
        EXPECT_EQ(plain, back);
    }
}

TEST(AesCcmTest, ChangedTagCipherTextOrAadIsRefusedAndNothingReleased) {
    CcmSetup ccm(randomBytes(16));
    Bytes nonce = randomBytes(12), aad = randomBytes(20), plain = randomBytes(50);
    Bytes sealed = ccm.seal(nonce, aad, plain, 16);
    struct {
        const char* what;
        size_t index;  // byte flipped in the sealed packet, or in the aad when beyond it
    } cases[] = {{"tag", sealed.size() - 1}, {"cipher text", 3}, {"aad", sealed.size() + 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes s = sealed, a = aad, back;
        if (c.index < s.size()) {
            s[c.index] ^= 0x01;
        } else {
            a[c.index - s.size()] ^= 0x80;
        }
        EXPECT_EQ(RC_AUTHENTICATION_FAILED, ccm.open(nonce, a, s, 16, back));
        EXPECT_EQ(Bytes(plain.size(), 0), back);
    }
}

TEST(AesCcmTest, NullReceivedTagIsRefused) {
    CcmSetup ccm(randomBytes(16));
    _kc_GlobalCtx g = ccm.params.g;
    Bytes nonce = randomBytes(13), plain = randomBytes(10);
    Bytes sealed = ccm.seal(nonce, {}, plain, 8);
    Bytes back(10);
    EXPECT_EQ(RC_INPUT_MISSING, husw_AuthEncCcmDecryptMsg(ccm.params.p, 0, ccm.ccm, 13, nonce.data(), 0, nullptr, 10,
                                                          sealed.data(), 8, nullptr, back.data(), g));
    EXPECT_EQ(Bytes(10, 0), back);
}

TEST(AesCcmTest, TagAndNonceLengthChecks) {
    CcmSetup ccm(randomBytes(16));
    CcmSetup star(randomBytes(16), true);
    _kc_GlobalCtx g = ccm.params.g;
    Bytes nonce = randomBytes(14);
    _kc_Context ctx = nullptr;
    struct {
        bool star;
        size_t nonceLen, payloadLen, tagLen;
        uint32_t rc;
    } cases[] = {
        {false, 13, 10, 0, RC_LENGTH_INVALID},       {false, 13, 10, 2, RC_LENGTH_INVALID},
        {false, 13, 10, 18, RC_LENGTH_INVALID},      {false, 13, 10, 5, RC_LENGTH_INVALID},
        {true, 13, 10, 2, RC_LENGTH_INVALID},        {false, 6, 10, 8, RC_INPUT_LENGTH_INVALID},
        {false, 14, 10, 8, RC_INPUT_LENGTH_INVALID}, {false, 13, 65536, 8, RC_INPUT_LENGTH_INVALID},
        {false, 12, 65536, 8, RC_SUCCESS},           {false, 12, 1u << 24, 8, RC_INPUT_LENGTH_INVALID},
        {false, 11, 1u << 24, 8, RC_SUCCESS},        {true, 13, 10, 0, RC_SUCCESS},
    };
    for (const auto& c : cases) {
        auto begin = c.star ? husw_AuthEncCcmStarBegin : husw_AuthEncCcmBegin;
        _kc_Key key = c.star ? star.ccm : ccm.ccm;
        EXPECT_EQ(c.rc, begin(ccm.params.p, key, c.nonceLen, nonce.data(), 0, c.payloadLen, c.tagLen, &ctx, g))
            << c.nonceLen << " " << c.payloadLen << " " << c.tagLen;
        if (ctx) {
            // Declared payload never came: the end call refuses and still releases the context.
            auto end = c.star ? husw_AuthEncCcmStarEncryptEnd : husw_AuthEncCcmEncryptEnd;
            EXPECT_EQ(RC_LENGTH_INVALID, end(&ctx, c.tagLen, nullptr, g));
            EXPECT_EQ(nullptr, ctx);
        }
    }
    EXPECT_EQ(RC_KEY_INVALID, husw_AuthEncCcmBegin(ccm.params.p, star.ccm, 13, nonce.data(), 0, 0, 8, &ctx, g));
    EXPECT_EQ(RC_INPUT_MISSING, husw_AuthEncCcmBegin(ccm.params.p, ccm.ccm, 13, nullptr, 0, 0, 8, &ctx, g));
}

TEST(AesCcmTest, CcmStarWithoutTagIsPlainCounterMode) {
    Bytes key = randomBytes(16), nonce = randomBytes(13), plain = randomBytes(37);
    CcmSetup star(key, true);
    _kc_GlobalCtx g = star.params.g;
    Bytes sealed = star.seal(nonce, {}, plain, 0);
    // Counter blocks: flags L - 1 = 1, the nonce, then a 2-byte counter starting at 1 for the payload.
    Bytes a1 = Bytes{0x01};
    a1.insert(a1.end(), nonce.begin(), nonce.end());
    a1.insert(a1.end(), {0x00, 0x01});
    EXPECT_EQ(toHex(evpCrypt(EVP_aes_128_ctr(), true, key, a1, plain)), toHex(sealed));
    Bytes back;
    EXPECT_EQ(RC_SUCCESS, star.open(nonce, {}, sealed, 0, back));
    EXPECT_EQ(plain, back);

    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmStarBegin(star.params.p, star.ccm, 13, nonce.data(), 0, 0, 0, &ctx, g));
    EXPECT_EQ(RC_SUCCESS, husw_AuthEncCcmStarAuthenticate(ctx, 0, nullptr, g));
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_AuthEncCcmStarAuthenticate(ctx, 4, nonce.data(), g));
    EXPECT_EQ(RC_SUCCESS, husw_AuthEncCcmStarDecryptEnd(&ctx, 0, nullptr, g));
}

TEST(AesCcmTest, LongAssociatedDataSwitchesTheLengthCoding) {
    Bytes key = randomBytes(16), nonce = randomBytes(11), plain = randomBytes(20);
    CcmSetup ccm(key);
    for (size_t aadLen : {size_t(0xFF00 - 1), size_t(0xFF00)}) {
        Bytes aad = randomBytes(aadLen);
        EXPECT_EQ(toHex(evpCcm(key, nonce, aad, plain, 12)), toHex(ccm.seal(nonce, aad, plain, 12))) << aadLen;
    }
}

TEST(AesCcmTest, SplitPayloadGivesTheSameResult) {
    Bytes key = randomBytes(32), nonce = randomBytes(10), aad = randomBytes(33), plain = randomBytes(49);
    CcmSetup ccm(key);
    _kc_GlobalCtx g = ccm.params.g;
    Bytes whole = ccm.seal(nonce, aad, plain, 16);
    EXPECT_EQ(toHex(evpCcm(key, nonce, aad, plain, 16)), toHex(whole));
    _kc_Context ctx = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmBegin(ccm.params.p, ccm.ccm, 10, nonce.data(), 33, 49, 16, &ctx, g));
    ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmAuthenticate(ctx, 33, aad.data(), g));
    Bytes split(49 + 16);
    size_t off = 0;
    for (size_t step : {1, 15, 16, 17}) {
        ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmEncrypt(ctx, step, plain.data() + off, split.data() + off, g));
        off += step;
    }
    // Associated data after the payload has begun is refused.
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_AuthEncCcmAuthenticate(ctx, 1, aad.data(), g));
    EXPECT_EQ(RC_OUTPUT_TOO_SMALL, husw_AuthEncCcmEncryptEnd(&ctx, 8, split.data() + 49, g));
    ASSERT_NE(nullptr, ctx);
    ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmEncryptEnd(&ctx, 16, split.data() + 49, g));
    EXPECT_EQ(toHex(whole), toHex(split));
}

TEST(AesCcmTest, OneShotCcmStarThroughTheAesTable) {
    Bytes key = randomBytes(16), nonce = randomBytes(13), aad = randomBytes(7), plain = randomBytes(30);
    AesParamsHolder params(AES_MODE_CBC);
    AesKeyHolder aes(params.p, key);
    _kc_GlobalCtx g = params.g;
    Bytes sealed(30 + 8);
    ASSERT_EQ(RC_SUCCESS, husw_AESCCMStarAuthEncrypt(params.p, aes.k, 13, nonce.data(), 7, aad.data(), 30, plain.data(),
                                                     8, sealed.data(), g));
    EXPECT_EQ(toHex(evpCcm(key, nonce, aad, plain, 8)), toHex(sealed));
    Bytes back(30);
    ASSERT_EQ(RC_SUCCESS, husw_AESCCMStarAuthDecrypt(params.p, aes.k, 13, nonce.data(), 7, aad.data(), 38,
                                                     sealed.data(), 8, back.data(), g));
    EXPECT_EQ(plain, back);
    sealed[0] ^= 1;
    EXPECT_EQ(RC_AUTHENTICATION_FAILED, husw_AESCCMStarAuthDecrypt(params.p, aes.k, 13, nonce.data(), 7, aad.data(), 38,
                                                                   sealed.data(), 8, back.data(), g));
    EXPECT_EQ(Bytes(30, 0), back);
    EXPECT_EQ(RC_INPUT_LENGTH_INVALID, husw_AESCCMStarAuthDecrypt(params.p, aes.k, 13, nonce.data(), 7, aad.data(), 7,
                                                                  sealed.data(), 8, back.data(), g));
}

TEST(AesCcmTest, KeyObjectChecks) {
    AesParamsHolder params(AES_MODE_CBC);
    AesKeyHolder aes(params.p, randomBytes(16));
    _kc_GlobalCtx g = params.g;
    _kc_Key ccm = nullptr;
    ASSERT_EQ(RC_SUCCESS, husw_AuthEncCcmKeySet(params.p, aes.k, &ccm, g));
    EXPECT_EQ(RC_KEY_INVALID, husw_AuthEncCcmStarKeyDestroy(&ccm, g));
    EXPECT_EQ(RC_SUCCESS, husw_AuthEncCcmKeyDestroy(&ccm, g));
    EXPECT_EQ(nullptr, ccm);
}

}  // namespace
}  // namespace pav::crypto::test
