#include "wmgroups/crypto/GroupCrypto.h"

#include "platform/sectk/Ecc.h"
#include "platform/sectk/Hash.h"
#include "platform/sectk/Kcv56.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/SymCipher.h"
#include "platform/sectk/resultCodes.h"
#include "runtime/random/secureBytes.h"
#include "wmgroups/crypto/PublicPointCache.h"
#include "wmgroups/crypto/SbContexts.h"
#include "wmgroups/utils/DataBuffer.h"

#include <algorithm>
#include <cstring>

namespace tuq::crypto {
namespace {

constexpr std::uint32_t CURVE = HU_CURVE_SECP521R1;
constexpr std::uint32_t DIGEST_SIZE = 64;
constexpr std::uint32_t WRAP_SECRET_SIZE = 20;
constexpr std::uint32_t AES_MODE = 2;
constexpr std::uint32_t AES_BLOCK_BITS = 128;
constexpr std::uint32_t AES_KEY_BITS = 256;
constexpr std::uint32_t SHA1_SIZE = 20;
constexpr std::size_t UNCOMPRESSED_SIZE = 1 + 2 * PRIVATE_KEY_SIZE;
// Members' keys a groups service keeps decompressed: about 200 bytes each.
constexpr std::size_t KEPT_POINTS = 1024;

// Curve parameters and up to one private and one public key, released with the contexts.
class Curve {
public:
    Curve(SbContexts const& contexts, bool rawMode) : m_g(contexts.global()) {
        if (!contexts.ok()) return;
        m_rc = hu_ECCParamsCreate(CURVE, contexts.rng(), contexts.yield(), &m_params, m_g);
        if (m_rc == RC_SUCCESS && rawMode) m_rc = hu_ECCParamsModeSet(0, HU_ECC_MODE_RAW, m_params, m_g);
    }
    ~Curve() {
        dropKeys();
        if (m_params) hu_ECCParamsDestroy(&m_params, m_g);
    }
    Curve(Curve const&) = delete;
    Curve& operator=(Curve const&) = delete;

    bool ok() const { return m_g && m_params && m_rc == RC_SUCCESS; }
    std::uint32_t setKeys(Bytes const* privateKey, Bytes const* publicKey) {
        dropKeys();
        return hu_ECCKeySet(m_params, privateKey ? std::uint32_t(privateKey->size()) : 0,
                            privateKey ? privateKey->data() : nullptr, publicKey ? std::uint32_t(publicKey->size()) : 0,
                            publicKey ? publicKey->data() : nullptr, privateKey ? &m_priv : nullptr,
                            publicKey ? &m_pub : nullptr, m_g);
    }
    std::uint32_t generate() {
        dropKeys();
        return hu_ECCKeyGen(m_params, &m_priv, &m_pub, m_g);
    }
    void dropKeys() {
        if (m_priv || m_pub) hu_ECCKeyDestroy(m_params, &m_priv, &m_pub, m_g);
        m_priv = nullptr;
        m_pub = nullptr;
    }

    _kc_GlobalCtx m_g;
    _kc_Params m_params = nullptr;
    _kc_PrivateKey m_priv = nullptr;
    _kc_PublicKey m_pub = nullptr;
    std::uint32_t m_rc = RC_CONTEXT_MISSING;
};

void wipe(Bytes& bytes) { std::fill(bytes.begin(), bytes.end(), 0); }

bool sha512(_kc_GlobalCtx g, Bytes const& data, std::uint8_t* digest) {
    return hu_SHA512Msg(DIGEST_SIZE, nullptr, std::uint32_t(data.size()), data.data(), digest, g) == RC_SUCCESS;
}

// A 67-byte big-endian number plus one.
void increment(Bytes& number) {
    for (std::size_t i = number.size(); i-- > 0;) {
        if (++number[i] != 0) return;
    }
}

bool decompress(Bytes const& key, Bytes& point) {
    SbContexts contexts(false, true);
    Curve curve(contexts, false);
    if (!curve.ok() || hu_ECCParamsModeSet(0, HU_ECC_MODE_UNCOMPRESSED, curve.m_params, curve.m_g) != RC_SUCCESS ||
        curve.setKeys(nullptr, &key) != RC_SUCCESS)
        return false;
    point.resize(UNCOMPRESSED_SIZE);
    std::uint32_t length = UNCOMPRESSED_SIZE;
    if (hu_ECCKeyGet(curve.m_params, nullptr, curve.m_pub, nullptr, nullptr, &length, point.data(), curve.m_g) !=
        RC_SUCCESS)
        return false;
    point.resize(length);
    return true;
}

}  // namespace

bool publicPoint(Bytes const& publicKey, Bytes& point) {
    static PublicPointCache cache(KEPT_POINTS);
    return cache.point(publicKey, point, decompress);
}

std::unique_ptr<PublicPrivateKeyPair> generateKeyPair() {
    SbContexts contexts(true, true);
    Curve curve(contexts, false);
    if (!curve.ok() || curve.generate() != RC_SUCCESS) return nullptr;
    Bytes privateKey(PRIVATE_KEY_SIZE), publicKey(PUBLIC_KEY_SIZE);
    std::uint32_t privLen = PRIVATE_KEY_SIZE, pubLen = PUBLIC_KEY_SIZE;
    if (hu_ECCKeyGet(curve.m_params, curve.m_priv, curve.m_pub, &privLen, privateKey.data(), &pubLen, publicKey.data(),
                     curve.m_g) != RC_SUCCESS) {
        wipe(privateKey);
        return nullptr;
    }
    return std::make_unique<PublicPrivateKeyPair>(std::move(publicKey), std::move(privateKey));
}

bool sign(Bytes const& privateKey, Bytes const& data, Bytes& signature) {
    signature.clear();
    SbContexts contexts(true, true);
    if (!contexts.ok()) return false;
    std::uint8_t digest[DIGEST_SIZE];
    if (!sha512(contexts.global(), data, digest)) return false;
    Curve curve(contexts, false);
    if (!curve.ok() || curve.setKeys(&privateKey, nullptr) != RC_SUCCESS) return false;
    std::uint32_t rLen = 0, sLen = 0;
    if (hu_ECDSANoHashSign(curve.m_params, curve.m_priv, DIGEST_SIZE, digest, &rLen, nullptr, &sLen, nullptr,
                           curve.m_g) != RC_SUCCESS)
        return false;
    signature.resize(rLen + sLen);
    // r goes after s.
    if (hu_ECDSANoHashSign(curve.m_params, curve.m_priv, DIGEST_SIZE, digest, &rLen, signature.data() + sLen, &sLen,
                           signature.data(), curve.m_g) != RC_SUCCESS) {
        signature.clear();
        return false;
    }
    return true;
}

bool verify(Bytes const& publicKey, Bytes const& data, Bytes const& signature) {
    if (signature.size() != SIGNATURE_SIZE) return false;
    SbContexts contexts(false, true);
    if (!contexts.ok()) return false;
    std::uint8_t digest[DIGEST_SIZE];
    if (!sha512(contexts.global(), data, digest)) return false;
    Bytes point;
    if (!publicPoint(publicKey, point)) return false;
    Curve curve(contexts, false);
    if (!curve.ok() || curve.setKeys(nullptr, &point) != RC_SUCCESS) return false;
    constexpr std::uint32_t half = SIGNATURE_SIZE / 2;
    std::uint32_t result = 0;
    if (hu_ECDSANoHashVerify(curve.m_params, curve.m_pub, DIGEST_SIZE, digest, half, signature.data() + half, half,
                             signature.data(), &result, curve.m_g) != RC_SUCCESS)
        return false;
    return result == 1;
}

bool writeMessageKeyHeader(utils::DataBuffer& buffer, std::vector<database::MemberKey> const& recipients) {
    SbContexts contexts(true, true);
    Curve ephemeral(contexts, false);
    if (!ephemeral.ok() || ephemeral.generate() != RC_SUCCESS) return false;
    _kc_GlobalCtx g = contexts.global();
    Bytes publicKey(PUBLIC_KEY_SIZE);
    std::uint32_t pubLen = PUBLIC_KEY_SIZE;
    if (hu_ECCKeyGet(ephemeral.m_params, nullptr, ephemeral.m_pub, nullptr, nullptr, &pubLen, publicKey.data(), g) !=
        RC_SUCCESS)
        return false;
    publicKey.resize(pubLen);

    // The message key comes straight from the secure source.
    Bytes messageKey(MESSAGE_KEY_SIZE);
    orv::random::secureBytes(messageKey.data(), messageKey.size());

    utils::DataBuffer out;
    out.writeByte(0x02);
    out.writeBytes(publicKey);

    _kc_Context sha = nullptr;
    _kc_Params aes = nullptr;
    bool ok = hu_SHA256Begin(32, nullptr, &sha, g) == RC_SUCCESS &&
              hu_SHA256Hash(sha, pubLen, publicKey.data(), g) == RC_SUCCESS &&
              hu_AESParamsCreate(AES_MODE, AES_BLOCK_BITS, contexts.rng(), contexts.yield(), &aes, g) == RC_SUCCESS;
    std::uint8_t const zeroVector[16] = {};
    Bytes theirs;
    for (std::size_t i = 0; ok && i < recipients.size(); ++i) {
        Bytes const& stored = recipients[i].encryptionKey;
        _kc_PublicKey recipient = nullptr;
        if (stored.size() < pubLen || !publicPoint(Bytes(stored.begin(), stored.begin() + pubLen), theirs) ||
            hu_ECCKeySet(ephemeral.m_params, 0, nullptr, std::uint32_t(theirs.size()), theirs.data(), nullptr,
                         &recipient, g) != RC_SUCCESS) {
            ok = false;
            break;
        }
        std::uint8_t secret[WRAP_SECRET_SIZE], wrapKey[32], wrapped[MESSAGE_KEY_SIZE];
        _kc_Key key = nullptr;
        ok = hu_ECDHCofacSharedGen(ephemeral.m_params, ephemeral.m_priv, recipient, 0, nullptr, WRAP_SECRET_SIZE,
                                   secret, g) == RC_SUCCESS &&
             hu_SHA256Hash(sha, WRAP_SECRET_SIZE, secret, g) == RC_SUCCESS &&
             hu_SHA256DigestGet(sha, wrapKey, g) == RC_SUCCESS &&
             hu_AESEncryptKeySet(aes, AES_KEY_BITS, wrapKey, &key, g) == RC_SUCCESS &&
             hu_AESEncryptMsg(aes, key, sizeof zeroVector, zeroVector, MESSAGE_KEY_SIZE, messageKey.data(), wrapped,
                              g) == RC_SUCCESS;
        if (key) hu_AESKeyDestroy(aes, &key, g);
        hu_ECCKeyDestroy(ephemeral.m_params, nullptr, &recipient, g);
        std::memset(secret, 0, sizeof secret);
        std::memset(wrapKey, 0, sizeof wrapKey);
        if (!ok) break;
        Bytes entry(4, 0x00);
        entry.insert(entry.end(), wrapped, wrapped + MESSAGE_KEY_SIZE);
        out.writeByte(0x03);
        out.writeBytes(entry);
    }
    if (aes) hu_AESParamsDestroy(&aes, g);
    if (sha) {
        std::uint8_t last[32];
        hu_SHA256End(&sha, last, g);
        std::memset(last, 0, sizeof last);
    }
    wipe(messageKey);
    if (!ok) return false;
    buffer.writeBuffer(out, false);
    return true;
}

bool computeSharedSecret(Bytes const& privateKey, Bytes const& publicKey, std::size_t offset, Bytes& output) {
    SbContexts contexts(false, true);
    Curve curve(contexts, true);
    if (!curve.ok() || curve.setKeys(&privateKey, &publicKey) != RC_SUCCESS) return false;
    if (output.size() < offset + PRIVATE_KEY_SIZE) output.resize(offset + PRIVATE_KEY_SIZE);
    std::uint32_t length = PRIVATE_KEY_SIZE;
    return hu_ECDHCofacRawSharedGen(curve.m_params, curve.m_priv, curve.m_pub, &length, output.data() + offset,
                                    curve.m_g) == RC_SUCCESS;
}

bool computeSharedKey(Bytes const& privateKey, Bytes const& publicKey, Bytes& output) {
    Bytes secret(PRIVATE_KEY_SIZE, 0);
    if (!computeSharedSecret(privateKey, publicKey, 0, secret)) return false;
    SbContexts contexts(false, false);
    output.resize(DIGEST_SIZE);
    bool ok = contexts.ok() && sha512(contexts.global(), secret, output.data());
    wipe(secret);
    return ok;
}

bool computeHmac(Bytes const& key, Bytes const& message, Bytes& output) {
    SbContexts contexts(false, true);
    if (!contexts.ok()) return false;
    output.resize(DIGEST_SIZE);
    return hu_HMACSHA512Msg(std::uint32_t(key.size()), key.data(), contexts.yield(), std::uint32_t(message.size()),
                            message.data(), DIGEST_SIZE, output.data(), contexts.global()) == RC_SUCCESS;
}

bool randomBytes(std::size_t count, Bytes& output) {
    SbContexts contexts(true, false);
    if (!contexts.ok()) return false;
    output.resize(count);
    return count == 0 ||
           hu_RngGetBytes(contexts.rng(), std::uint32_t(count), output.data(), contexts.global()) == RC_SUCCESS;
}

bool passwordPoint(Bytes const& password, Bytes& point) {
    SbContexts contexts(false, true);
    Curve curve(contexts, true);
    if (!curve.ok()) return false;
    Bytes candidate(PUBLIC_KEY_SIZE, 0);
    if (hu_SHA1Msg(SHA1_SIZE, nullptr, std::uint32_t(password.size()), password.data(),
                   candidate.data() + PUBLIC_KEY_SIZE - SHA1_SIZE, curve.m_g) != RC_SUCCESS)
        return false;
    candidate[0] = 0x02;
    // Trial and increment until the x-coordinate names a point of the curve.
    for (;;) {
        candidate[1] &= 0x7F;
        std::uint32_t rc = curve.setKeys(nullptr, &candidate);
        if (rc == RC_SUCCESS) break;
        if (rc != RC_POINT_NOT_ON_CURVE) return false;
        increment(candidate);
    }
    point = candidate;
    return true;
}

std::unique_ptr<PublicPrivateKeyPair> generateSpekeKeyPair(Bytes const& password) {
    Bytes privateKey, point;
    if (!randomBytes(PRIVATE_KEY_SIZE, privateKey)) return nullptr;
    privateKey[0] = 0x00;
    privateKey[PRIVATE_KEY_SIZE - 1] |= 0x02;
    if (!passwordPoint(password, point)) {
        wipe(privateKey);
        return nullptr;
    }
    Bytes publicKey(1, 0x02);
    if (!computeSharedSecret(privateKey, point, 1, publicKey)) {
        wipe(privateKey);
        return nullptr;
    }
    return std::make_unique<PublicPrivateKeyPair>(std::move(publicKey), std::move(privateKey));
}

bool adminPasswordDigest(std::string const& first, std::string const& second, std::uint8_t const* salt,
                         std::uint8_t* digest) {
    SbContexts contexts(false, false);
    if (!contexts.ok() || !salt || !digest) return false;
    Bytes text(salt, salt + DIGEST_SIZE);
    for (std::string const* part : {&second, &first}) {
        text.push_back('-');
        text.insert(text.end(), part->begin(), part->end());
    }
    text.push_back('-');
    text.insert(text.end(), salt, salt + DIGEST_SIZE);
    bool ok = sha512(contexts.global(), text, digest);
    wipe(text);
    return ok;
}

}  // namespace tuq::crypto
