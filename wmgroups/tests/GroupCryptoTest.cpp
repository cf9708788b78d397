// Group key pairs and crypto helpers: published vectors, python3-cryptography as the oracle for our
// signatures and agreements, and the layouts other members read.
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/crypto/SbContexts.h"

#include "platform/sectk/Ecc.h"
#include "platform/sectk/Hash.h"
#include "platform/sectk/Kcv56.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/tests/Tools.h"
#include "wmgroups/utils/DataBuffer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tuq::crypto {
namespace {

Bytes fromHex(std::string const& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string toHex(Bytes const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

Bytes text(std::string const& s) { return Bytes(s.begin(), s.end()); }

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

struct SigVerCase {
    char const* message;
    char const* publicKey;
    char const* r;
    char const* s;
    bool valid;
};
struct CdhCase {
    char const* privateKey;
    char const* publicKey;
    char const* z;
};

// NIST CAVP FIPS 186-3 SigVer, [P-521,SHA-512]: message, public key (compressed), r, s, valid.
SigVerCase const SIG_VER[] = {
    {"f69417bead3b1e208c4c99236bf84474a00de7f0b9dd23f991b6b60ef0fb3c62073a5a7abb1ef69dbbd8cf61e64200ca086dfd645b641e8d0"
     "2397782da92d3542fbddf6349ac0b48b1b1d69fe462d1bb492f34dd40d137163843ac11bd099df719212c160cbebcb2ab6f3525e64846c887"
     "e1b52b52eced9447a3d31938593a87",
     "030153eb2be05438e5c1effb41b413efc2843b927cbf19f0bc9cc14b693eee26394a0d8880dc946a06656bcd09871544a5f15c7a1fa68e00c"
     "dc728c7cfb9c448034867",
     "00dd633947446d0d51a96a0173c01125858abb2bece670af922a92dedcec067136c1fa92e5fa73d7116ac9c1a42b9cb642e4ac19310b049e4"
     "8c53011ffc6e7461c36",
     "00efbdc6a414bb8d663bb5cdb7c586bccfe7589049076f98cee82cdb5d203fddb2e0ffb77954959dfa5ed0de850e42a86f5a63c5a6592e9b9"
     "b8bd1b40557b9cd0cc0",
     true},
    {"27383a923d22292dacff105f00d0433eb719cc5fdf0d555f05a75fef392eb9a2b10aa7984ff8cfcc1425366578d138d193d735706e9689e1f"
     "2590374075c3b0143cf2a6f0d2108dcc3d6682c060e036c399774a3bc7800c7f34cba204693a42803df6592165fa19e34b6c1872ea11aa13e"
     "7a6648a4f0d56a5bf41dffd8f03aa4",
     "0200365388d9589c18ae608124b4cf746ff488183a912e07d26b6e867c5defb552a5a0df5a16b6342014dd1b0b6760072bcd60045d6a9a514"
     "fc74d16047c2e8765636d",
     "01d9ef377063a592cf81e27815a2c20789ff9b60f7f125e618b52d90b35abdd41cd7f437cfad337953ab0314fe8e79a2f2d27fa08597d4b28"
     "313358f714a737321fb",
     "00f01d4f150e0a174674a6a61a58a4ba781406024f6dd1b5252e04807b8a807a4ff8d52883eaa258286e506ef4b04ca890e6f81a79ed9a0cd"
     "5ed585094fea0bc5c43",
     true},
    {"a0732a605c785a2cc9a3ff84cbaf29175040f7a0cc35f4ea8eeff267c1f92f06f46d3b35437195185d322cbd775fd24741e86ee9236ba5b37"
     "4a2ac29803554d715fa4656ac31778f103f88d68434dd2013d4c4e9848a11198b390c3d600d712893513e179cd3d31fb06c6e2a1016fb96ff"
     "d970b1489e36a556ab3b537eb29dff",
     "02012a593f568ca2571e543e00066ecd3a3272a57e1c94fe311e5df96afc1b792e5862720fc730e62052bbf3e118d3a078f0144fc00c9d8ba"
     "aaa8298ff63981d09d911",
     "01aac7692baf3aa94a97907307010895efc1337cdd686f9ef2fd8404796a74701e55b03ceef41f3e6f50a0eeea11869c4789a3e8ab5b77324"
     "961d081e1a3377ccc91",
     "0009c1e7d93d056b5a97759458d58c49134a45071854b8a6b8272f9fe7e78e1f3d8097e8a6e731f7ab4851eb26d5aa4fdadba6296dc7af835"
     "fe3d1b6dba4b031d5f3",
     false},
    {"2fc1140a7414e33ab469799f9432b30d29d1e4451b28a756a0f24a7f7f90cb284fb443c074267a7600b370eefffea23078b4016b59cbeb95f"
     "ab3c6f37a72e92271b29ee2382e1106f8dfd3871ef9bf045f78d378acc8d16c983d54c7bc0b0cb46bba0de78630f6d0796c2c275e46ebc88e"
     "6e6c0e675ebd849f02e47f51abd215",
     "0201d6aef44370325a8a5882f4667c21172cdc8fa41d712562883ececff53883ac8ee276124e825088c79d6c9d96323cb7b8c0b7ea44d3f00"
     "26e2538f4b62d785bb1af",
     "004417ff74889dde6bb1820b5d13da5c81dcf9b0723ee89bb1ff0d3faa90d497685709f315b2cbe55481dee43ebb6d25b1501ae69494dd69e"
     "7bffb72f987d1573b93",
     "00fd7aa027c665458c7ac11d54d4f32cb4a1e727b499ce27b08d3d647c636cc3222a4f0a6057732249ddc22574d7cb80c3769c3ea9de3d33d"
     "b3edd8ea90cb3f8dc8a",
     false},
};
// NIST CAVP KAS ECC static unified, ZZ only, P-521: our private key, their public key (compressed), Z.
CdhCase const CDH[] = {
    {"01a23de55fb7ad153e7e65d21ad10c77fdf2072b2a5aa116aaf1bc31a345420c1fe8eaccbbcdeb07b73ba2fa706c7498e3a4828f348b00af9"
     "df1551780e709a7754c",
     "0201474af758238005238b2fa253c4f9c557de664d64c66d7d88f334555997591ccc242ff3c6d0e34d07fc835aaae024c2bd21f2ba5c0b0a8"
     "ac3fdd90e1c479cb8e538",
     "01e8ff7a8c57b017f8b8266adab65fe2c417173566087e15c5fc972071cc560ac93908a806468bc44b8312a8a48464886ca0d767db9384473"
     "87a348f3f56c6463796"},
    {"00c0b19361224245482bbe42110f9aa44f2818b5146710c24b4825a9a3e0a4743fc7983df560bd85d30639bbdb4d7fc0c56a862e0ef349801"
     "bef06ed0a9774463e9f",
     "030070ce983ca6d0a7aa7849bef13e11e3dc1d62e1ddb85b54d4a3c9de5b47a078846f92105304efe4a4e71d7ff91c19a7b4e03fd87c2d8fb"
     "70732e274b114a0bf3bd2",
     "01186d749c6b2a215c59df35ef6f2f6ed1745a9b2e15fca225e79faa7c5b9af44821d50765b45c3c66e210ec78d4bccb7f8c44c19cf80f535"
     "7938df48e320fa1ed88"},
};

// A key met again is multiplied by its table of multiples: each case runs as a first use, the use
// that makes the table and a use of the table.
constexpr int st_uses = 3;

TEST(GroupCryptoTest, PublishedSignaturesVerifyAsPublished) {
    for (int use = 0; use < st_uses; ++use)
        for (SigVerCase const& c : SIG_VER) {
            // Our signature layout is s then r.
            Bytes signature = fromHex(c.s);
            Bytes const r = fromHex(c.r);
            signature.insert(signature.end(), r.begin(), r.end());
            EXPECT_EQ(verify(fromHex(c.publicKey), fromHex(c.message), signature), c.valid) << c.message << " " << use;
        }
}

TEST(GroupCryptoTest, PublishedAgreementsGiveTheirSharedSecret) {
    for (int use = 0; use < st_uses; ++use)
        for (CdhCase const& c : CDH) {
            Bytes out(3, 0xEE);
            ASSERT_TRUE(computeSharedSecret(fromHex(c.privateKey), fromHex(c.publicKey), 3, out));
            ASSERT_EQ(out.size(), 69u);
            EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), Bytes(3, 0xEE));
            EXPECT_EQ(toHex(Bytes(out.begin() + 3, out.end())), c.z);
        }
}

TEST(GroupCryptoTest, DigestsMatchPublishedValues) {
    SbContexts contexts(false, false);
    ASSERT_TRUE(contexts.ok());
    struct {
        std::string message;
        char const* digest;
    } const sha[] = {
        {"abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce"
         "80e2a9ac94fa54ca49f"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqr"
         "stu",
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd2"
         "6545e96e55b874be909"},
    };
    for (auto const& c : sha) {
        Bytes digest(64);
        ASSERT_EQ(
            hu_SHA512Msg(64, nullptr, std::uint32_t(c.message.size()),
                         reinterpret_cast<std::uint8_t const*>(c.message.data()), digest.data(), contexts.global()),
            0u);
        EXPECT_EQ(toHex(digest), c.digest);
    }
    // RFC 4231 cases 1, 2 and 6 (a key longer than the block).
    struct {
        Bytes key;
        std::string message;
        char const* mac;
    } const hmac[] = {
        {Bytes(20, 0x0b), "Hi There",
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f"
         "1702e696c203a126854"},
        {text("Jefe"), "what do ya want for nothing?",
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6"
         "b4b636e070a38bce737"},
        {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0"
         "aec8b915a985d786598"},
    };
    for (auto const& c : hmac) {
        Bytes mac;
        ASSERT_TRUE(computeHmac(c.key, text(c.message), mac));
        EXPECT_EQ(toHex(mac), c.mac);
    }
}

TEST(GroupCryptoTest, OurSignatureVerifiesWithPython) {
    auto pair = generateKeyPair();
    ASSERT_TRUE(pair);
    ASSERT_EQ(pair->publicKey.size(), 67u);
    ASSERT_EQ(pair->privateKey.size(), 66u);
    EXPECT_TRUE(pair->publicKey[0] == 0x02 || pair->publicKey[0] == 0x03);
    Bytes const data = text(std::string("group record\0with NUL", 21));
    Bytes signature;
    ASSERT_TRUE(sign(pair->privateKey, data, signature));
    ASSERT_EQ(signature.size(), 132u);
    EXPECT_TRUE(verify(pair->publicKey, data, signature));

    std::string const script =
        "from cryptography.hazmat.primitives.asymmetric import ec, utils\n"
        "from cryptography.hazmat.primitives import hashes\n"
        "k = ec.EllipticCurvePublicKey.from_encoded_point(ec.SECP521R1(), bytes.fromhex('" +
        toHex(pair->publicKey) +
        "'))\n"
        "sig = bytes.fromhex('" +
        toHex(signature) +
        "')\n"
        "s, r = int.from_bytes(sig[:66], 'big'), int.from_bytes(sig[66:], 'big')\n"
        "k.verify(utils.encode_dss_signature(r, s), bytes.fromhex('" +
        toHex(data) +
        "'), ec.ECDSA(hashes.SHA512()))\n"
        "print('ok')\n";
    EXPECT_EQ(trim(test::python(script)), "ok");
}

TEST(GroupCryptoTest, PythonSignatureVerifiesWithOursAndFailsWhenAltered) {
    std::string const script =
        "from cryptography.hazmat.primitives.asymmetric import ec, utils\n"
        "from cryptography.hazmat.primitives import hashes, serialization\n"
        "k = ec.generate_private_key(ec.SECP521R1())\n"
        "r, s = utils.decode_dss_signature(k.sign(b'hello group', ec.ECDSA(hashes.SHA512())))\n"
        "pub = k.public_key().public_bytes(serialization.Encoding.X962, serialization.PublicFormat.CompressedPoint)\n"
        "print(pub.hex())\n"
        "print(s.to_bytes(66, 'big').hex() + r.to_bytes(66, 'big').hex())\n";
    std::istringstream lines(test::python(script));
    std::string pub, sig;
    std::getline(lines, pub);
    std::getline(lines, sig);
    Bytes const publicKey = fromHex(pub), signature = fromHex(sig);
    EXPECT_TRUE(verify(publicKey, text("hello group"), signature));
    EXPECT_FALSE(verify(publicKey, text("hello groups"), signature));
    Bytes swapped(signature.begin() + 66, signature.end());
    swapped.insert(swapped.end(), signature.begin(), signature.begin() + 66);
    EXPECT_FALSE(verify(publicKey, text("hello group"), swapped));
    // Wrong lengths fail before any curve work, even with a valid prefix.
    Bytes longer = signature;
    longer.push_back(0);
    EXPECT_FALSE(verify(publicKey, text("hello group"), longer));
    EXPECT_FALSE(verify(publicKey, text("hello group"), Bytes(signature.begin(), signature.end() - 1)));
}

TEST(GroupCryptoTest, SharedKeyAgreesWithPython) {
    auto ours = generateKeyPair();
    ASSERT_TRUE(ours);
    std::string const script =
        "from cryptography.hazmat.primitives.asymmetric import ec\n"
        "from cryptography.hazmat.primitives import serialization\n"
        "import hashlib\n"
        "k = ec.generate_private_key(ec.SECP521R1())\n"
        "peer = ec.EllipticCurvePublicKey.from_encoded_point(ec.SECP521R1(), bytes.fromhex('" +
        toHex(ours->publicKey) +
        "'))\n"
        "z = k.exchange(ec.ECDH(), peer)\n"
        "print(k.public_key().public_bytes(serialization.Encoding.X962, "
        "serialization.PublicFormat.CompressedPoint).hex())\n"
        "print(hashlib.sha512(z).hexdigest())\n";
    std::istringstream lines(test::python(script));
    std::string pub, key;
    std::getline(lines, pub);
    std::getline(lines, key);
    Bytes shared;
    ASSERT_TRUE(computeSharedKey(ours->privateKey, fromHex(pub), shared));
    EXPECT_EQ(toHex(shared), key);
}

TEST(GroupCryptoTest, OffCurvePointIsRefusedWith57630) {
    SbContexts contexts(false, false);
    ASSERT_TRUE(contexts.ok());
    _kc_Params params = nullptr;
    ASSERT_EQ(hu_ECCParamsCreate(HU_CURVE_SECP521R1, nullptr, nullptr, &params, contexts.global()), 0u);
    Bytes point(67, 0);
    point[0] = 0x02;
    point[66] = 0x03;  // x = 3 is no point's coordinate on this curve (x = 1 and 2 are).
    _kc_PublicKey pub = nullptr;
    EXPECT_EQ(hu_ECCKeySet(params, 0, nullptr, 67, point.data(), nullptr, &pub, contexts.global()), 57630u);
    EXPECT_EQ(pub, nullptr);
    hu_ECCParamsDestroy(&params, contexts.global());
    Bytes shared;
    EXPECT_FALSE(computeSharedKey(Bytes(66, 1), point, shared));
}

TEST(GroupCryptoTest, PublicPointIsTheKeysUncompressedPointAndFollowsANewKey) {
    // Two keys of one member, the second replacing the first, with a signature by each.
    std::string const script =
        "from cryptography.hazmat.primitives.asymmetric import ec, utils\n"
        "from cryptography.hazmat.primitives import hashes, serialization\n"
        "for i in range(2):\n"
        "    k = ec.generate_private_key(ec.SECP521R1())\n"
        "    pub = k.public_key()\n"
        "    print(pub.public_bytes(serialization.Encoding.X962, serialization.PublicFormat.CompressedPoint).hex())\n"
        "    print(pub.public_bytes(serialization.Encoding.X962, serialization.PublicFormat.UncompressedPoint).hex())\n"
        "    r, s = utils.decode_dss_signature(k.sign(b'member text', ec.ECDSA(hashes.SHA512())))\n"
        "    print(s.to_bytes(66, 'big').hex() + r.to_bytes(66, 'big').hex())\n";
    std::istringstream lines(test::python(script));
    std::string compressed[2], uncompressed[2], signature[2];
    for (int i = 0; i < 2; ++i) {
        std::getline(lines, compressed[i]);
        std::getline(lines, uncompressed[i]);
        std::getline(lines, signature[i]);
    }
    database::MemberKey member;
    for (int i = 0; i < 2; ++i) {
        member.verificationKey = fromHex(compressed[i]);
        // Decompressed, then kept: the same point both times.
        for (int again = 0; again < 2; ++again) {
            Bytes point;
            ASSERT_TRUE(publicPoint(member.verificationKey, point));
            EXPECT_EQ(toHex(point), uncompressed[i]);
        }
        EXPECT_TRUE(verify(member.verificationKey, text("member text"), fromHex(signature[i])));
        EXPECT_FALSE(verify(member.verificationKey, text("member text"), fromHex(signature[1 - i])));
    }
    // A key naming no point fails each time, and so do the checks that use it.
    Bytes offCurve(67, 0);
    offCurve[0] = 0x02;
    offCurve[66] = 0x03;
    Bytes point;
    EXPECT_FALSE(publicPoint(offCurve, point));
    EXPECT_FALSE(publicPoint(offCurve, point));
    EXPECT_FALSE(verify(offCurve, text("member text"), fromHex(signature[0])));
}

TEST(GroupCryptoTest, PasswordPointIsDeterministicAndOnTheCurve) {
    Bytes first, again, other;
    ASSERT_TRUE(passwordPoint(text("correct horse"), first));
    ASSERT_TRUE(passwordPoint(text("correct horse"), again));
    ASSERT_TRUE(passwordPoint(text("battery staple"), other));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    ASSERT_EQ(first.size(), 67u);
    EXPECT_EQ(first[0], 0x02);
    // The point starts from SHA-1 of the password in the low 20 bytes, then counts up.
    EXPECT_EQ(Bytes(first.begin() + 1, first.begin() + 46), Bytes(45, 0));
    std::string const script =
        "from cryptography.hazmat.primitives.asymmetric import ec\n"
        "import hashlib\n"
        "p = bytes.fromhex('" +
        toHex(first) +
        "')\n"
        "ec.EllipticCurvePublicKey.from_encoded_point(ec.SECP521R1(), p)\n"
        "x = int.from_bytes(p[1:], 'big'); h = int.from_bytes(hashlib.sha1(b'correct horse').digest(), 'big')\n"
        "print('ok' if 0 <= x - h < 10000 else 'far')\n";
    EXPECT_EQ(trim(test::python(script)), "ok");
}

TEST(GroupCryptoTest, SpekeKeyPairHasItsFixedBits) {
    auto pair = generateSpekeKeyPair(text("1234"));
    ASSERT_TRUE(pair);
    ASSERT_EQ(pair->publicKey.size(), 67u);
    ASSERT_EQ(pair->privateKey.size(), 66u);
    EXPECT_EQ(pair->publicKey[0], 0x02);
    EXPECT_EQ(pair->privateKey[0], 0x00);
    EXPECT_TRUE(pair->privateKey[65] & 0x02);
    // Public key = x of private * password point: the agreement with the point gives it back.
    Bytes point, x;
    ASSERT_TRUE(passwordPoint(text("1234"), point));
    ASSERT_TRUE(computeSharedSecret(pair->privateKey, point, 0, x));
    EXPECT_EQ(x, Bytes(pair->publicKey.begin() + 1, pair->publicKey.end()));
}

TEST(GroupCryptoTest, KeyPairSerialisesAndRefusesTruncatedBlob) {
    auto pair = generateKeyPair();
    ASSERT_TRUE(pair);
    utils::DataBuffer buffer;
    pair->serialize(buffer);
    Bytes const& blob = buffer.data();
    ASSERT_EQ(blob.size(), 1u + 67 + 1 + 66);
    EXPECT_EQ(blob[0], 0x43);
    EXPECT_EQ(blob[68], 0x42);

    utils::DataBuffer reader(blob);
    auto back = PublicPrivateKeyPair::createInstance(reader);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->publicKey, pair->publicKey);
    EXPECT_EQ(back->privateKey, pair->privateKey);

    test::LogCapture log;
    utils::DataBuffer truncated(Bytes(blob.begin(), blob.end() - 1));
    EXPECT_FALSE(PublicPrivateKeyPair::createInstance(truncated));
    EXPECT_EQ(truncated.getPosition(), 0u);
    EXPECT_TRUE(log.contains("PublicPrivateKeyPair::createInstance: caught exception:"));
}

TEST(GroupCryptoTest, MessageKeyHeaderLayout) {
    auto a = generateKeyPair(), b = generateKeyPair();
    ASSERT_TRUE(a && b);
    std::vector<database::MemberKey> recipients(2);
    recipients[0].encryptionKey = a->publicKey;
    recipients[1].encryptionKey = b->publicKey;
    utils::DataBuffer buffer;
    buffer.writeByte(0x7F);
    ASSERT_TRUE(writeMessageKeyHeader(buffer, recipients));
    Bytes const& out = buffer.data();
    ASSERT_EQ(out.size(), 1u + 2 + 67 + 2 * (2 + 36));
    EXPECT_EQ(out[1], 0x02);
    EXPECT_EQ(out[2], 0x43);
    EXPECT_TRUE(out[3] == 0x02 || out[3] == 0x03);
    for (std::size_t at : {70u, 108u}) {
        EXPECT_EQ(out[at], 0x03);
        EXPECT_EQ(out[at + 1], 0x24);
        EXPECT_EQ(Bytes(out.begin() + at + 2, out.begin() + at + 6), Bytes(4, 0));
    }
    // Each header carries a fresh key: two headers for the same members differ.
    utils::DataBuffer second;
    ASSERT_TRUE(writeMessageKeyHeader(second, recipients));
    EXPECT_NE(Bytes(second.data().begin() + 72, second.data().end()), Bytes(out.begin() + 73, out.end()));

    // A member without a usable key fails the whole header and writes nothing.
    recipients[1].encryptionKey = Bytes(67, 0x05);
    utils::DataBuffer failed;
    EXPECT_FALSE(writeMessageKeyHeader(failed, recipients));
    EXPECT_TRUE(failed.data().empty());
}

TEST(GroupCryptoTest, AdminPasswordDigestIsSha512OfSaltedText) {
    Bytes salt(64);
    for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = std::uint8_t(i * 7);
    Bytes digest(64);
    ASSERT_TRUE(adminPasswordDigest("first", "second", salt.data(), digest.data()));
    std::string const script = "import hashlib\ns = bytes.fromhex('" + toHex(salt) +
                               "')\nprint(hashlib.sha512(s + b'-second-first-' + s).hexdigest())\n";
    EXPECT_EQ(toHex(digest), trim(test::python(script)));
}

TEST(GroupCryptoTest, RandomBytesAreFreshAndSized) {
    Bytes a, b;
    ASSERT_TRUE(randomBytes(48, a));
    ASSERT_TRUE(randomBytes(48, b));
    EXPECT_EQ(a.size(), 48u);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tuq::crypto
