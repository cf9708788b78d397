#include "crypto/keystead/ecdh.h"

#include "crypto/exceptions.h"
#include "crypto/keystead/KcResource.h"
#include "crypto/keystead/guarded.h"
#include "crypto/keystead/random.h"
#include "platform/sectk/Ecc.h"
#include "platform/sectk/Hash.h"

#include <cstdint>

namespace pav::crypto::keystead {

namespace {

constexpr uint32_t st_curveSecp160r1 = 12;
constexpr uint32_t st_compressedFormat = 4;
constexpr std::size_t st_keySize = 21;
constexpr uint32_t st_secretSize = 20;
constexpr uint32_t st_sha1Size = 20;
// What the key set answers for a value that is not a point of the curve.
constexpr uint32_t st_notAPoint = 0xE11E;

uint8_t const* bytesOf(std::string const& s) { return reinterpret_cast<uint8_t const*>(s.data()); }

// secp160r1 params with compressed points.
struct Secp160r1Params {
    explicit Secp160r1Params(_kc_GlobalCtx g)
        : params([g](_kc_Params* out) { return hu_ECCParamsCreate(st_curveSecp160r1, nullptr, nullptr, out, g); },
                 [g](_kc_Params p) { hu_ECCParamsDestroy(&p, g); }) {
        check(hu_ECCParamsModeSet(0, st_compressedFormat, params.get(), g), "Could not set ECC params mode");
    }
    KcResource<_kc_Params> params;
};

// Both keys of one key set, destroyed together.
class EccKeys {
public:
    EccKeys(_kc_Params params, _kc_GlobalCtx g) : m_params(params), m_g(g) {}
    ~EccKeys() { release(); }
    EccKeys(EccKeys const&) = delete;
    EccKeys& operator=(EccKeys const&) = delete;

    void release() {
        if (m_private) hu_ECCKeyDestroy(m_params, &m_private, nullptr, m_g);
        if (m_public) hu_ECCKeyDestroy(m_params, nullptr, &m_public, m_g);
        m_private = nullptr;
        m_public = nullptr;
    }

    _kc_Params m_params;
    _kc_GlobalCtx m_g;
    _kc_PrivateKey m_private = nullptr;
    _kc_PublicKey m_public = nullptr;
};

// Adds 1 to the big-endian number.
void increment(std::string& number) {
    for (std::size_t i = number.size(); i-- > 0;)
        if (++reinterpret_cast<unsigned char&>(number[i]) != 0) return;
}

// The first point at or after the SHA-1 of the secret (top bit cleared) whose x is on the curve.
std::string candidatePoint(std::string const& secret) {
    std::string candidate(st_keySize, '\0');
    Context context(false);
    _kc_GlobalCtx g = context.globalCtx();
    Secp160r1Params curve(g);
    KcResource<_kc_Context> sha1([g](_kc_Context* out) { return hu_SHA1Begin(st_sha1Size, nullptr, out, g); },
                                 [g](_kc_Context c) { hu_SHA1End(&c, nullptr, g); });
    check(hu_SHA1Hash(sha1.get(), static_cast<uint32_t>(secret.size()), bytesOf(secret), g),
          "Could not SHA1 hash the secret");
    check(hu_SHA1End(sha1.address(), reinterpret_cast<uint8_t*>(&candidate[1]), g),
          "Could not end the SHA1 hash for the secret");
    candidate[0] = 0x02;  // compressed, even y
    for (;;) {
        candidate[1] = static_cast<char>(candidate[1] & 0x7F);
        try {
            KcResource<_kc_PublicKey> point(
                [&](_kc_PublicKey* out) {
                    return hu_ECCKeySet(curve.params.get(), 0, nullptr, st_keySize, bytesOf(candidate), nullptr, out,
                                        g);
                },
                [g, p = curve.params.get()](_kc_PublicKey k) { hu_ECCKeyDestroy(p, nullptr, &k, g); });
            return candidate;
        } catch (keystead_error const& e) {
            if (e.code() != st_notAPoint) throw;
        }
        increment(candidate);
    }
}

}  // namespace

bool ecdhSharedSecret(std::string const& privateKey, std::string const& publicKey, std::string& output) {
    if (privateKey.size() != st_keySize && publicKey.size() != st_keySize) return false;
    return guarded([&] {
        Context context(false);
        _kc_GlobalCtx g = context.globalCtx();
        Secp160r1Params curve(g);
        EccKeys keys(curve.params.get(), g);
        check(hu_ECCKeySet(curve.params.get(), static_cast<uint32_t>(privateKey.size()), bytesOf(privateKey),
                           static_cast<uint32_t>(publicKey.size()), bytesOf(publicKey), &keys.m_private, &keys.m_public,
                           g),
              "Could not get ECC key set");
        std::size_t const old = output.size();
        output.resize(old + st_secretSize);
        uint32_t length = st_secretSize;
        uint32_t rc = hu_ECDHCofacRawSharedGen(curve.params.get(), keys.m_private, keys.m_public, &length,
                                               reinterpret_cast<uint8_t*>(&output[old]), g);
        keys.release();
        if (rc != 0) {
            output.resize(old);
            throw keystead_error("Could not get ECC key set", rc);
        }
        if (length < st_secretSize) {
            output.resize(old);
            throw keystead_error("Secret generated is less than the length specified", 0);
        }
    });
}

bool deriveKeyPair(ContextHolder const& holder, std::string const& secret, std::string& privateKey,
                   std::string& publicValue) {
    bool ok = guarded([&] {
        privateKey.clear();
        appendRandom(holder, privateKey, st_keySize);
        privateKey[0] = 0;
        privateKey[st_keySize - 1] = static_cast<char>(privateKey[st_keySize - 1] | 0x02);
    });
    if (!ok || !publicValueOf(secret, privateKey, publicValue)) {
        privateKey.clear();
        return false;
    }
    return true;
}

bool publicValueOf(std::string const& secret, std::string const& privateKey, std::string& publicValue) {
    std::string candidate;
    if (!guarded([&] { candidate = candidatePoint(secret); })) return false;
    // Only x carries information: the x-only agreement on the other side gives the same result for
    // either y, so the prefix is always 0x02.
    publicValue.assign(1, '\x02');
    if (!ecdhSharedSecret(privateKey, candidate, publicValue)) {
        publicValue.clear();
        return false;
    }
    return true;
}

}  // namespace pav::crypto::keystead
