#include "crypto/keystead/rsa.h"

#include "crypto/der.h"
#include "crypto/exceptions.h"
#include "crypto/keystead/Context.h"
#include "crypto/keystead/KcResource.h"
#include "crypto/keystead/guarded.h"
#include "platform/sectk/Hash.h"
#include "platform/sectk/RsaCalls.h"

#include <cstdint>

namespace pav::crypto::keystead {

namespace {

constexpr uint32_t st_hashSha256 = 4;
constexpr uint32_t st_sha256Length = 32;

uint8_t const* bytesOf(std::string const& s) { return reinterpret_cast<uint8_t const*>(s.data()); }

uint32_t bitsOf(std::string const& modulus) { return static_cast<uint32_t>(8 * modulus.size()); }

// Params of the modulus's size, and the public key from modulus and exponent.
struct RsaPublicKey {
    RsaPublicKey(_kc_GlobalCtx g, _kc_RNGCtx rng, std::string const& modulus, std::string const& exponent)
        : params([&](_kc_Params* out) { return hu_RSAParamsCreate(bitsOf(modulus), rng, nullptr, out, g); },
                 [g](_kc_Params p) { hu_RSAParamsDestroy(&p, g); }),
          key(
              [&](_kc_PublicKey* out) {
                  return hu_RSAKeySet(params.get(), static_cast<uint32_t>(exponent.size()), bytesOf(exponent),
                                      static_cast<uint32_t>(modulus.size()), bytesOf(modulus), 0, nullptr, 0, nullptr,
                                      0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, out, g);
              },
              [g, p = params.get()](_kc_PublicKey k) { hu_RSAKeyDestroy(p, nullptr, &k, g); }) {}

    KcResource<_kc_Params> params;
    KcResource<_kc_PublicKey> key;
};

}  // namespace

bool verifySha256Signature(std::string const& signature, char const* message, std::size_t length,
                           char const* certificate, std::size_t certificateLength) {
    std::string modulus, exponent;
    if (!rsaPublicKeyFromCertificate(certificate, certificateLength, modulus, exponent)) return false;
    return guarded([&] {
        Context context(false);
        _kc_GlobalCtx g = context.globalCtx();
        RsaPublicKey key(g, nullptr, modulus, exponent);
        uint8_t digest[st_sha256Length];
        check(hu_SHA256Msg(st_sha256Length, nullptr, static_cast<uint32_t>(length),
                           reinterpret_cast<uint8_t const*>(message), digest, g),
              "Could not generate SHA256 message digest");
        uint32_t valid = 0;
        check(hu_RSAPKCS1v15NoHashVerify(key.params.get(), key.key.get(), st_hashSha256, st_sha256Length, digest,
                                         static_cast<uint32_t>(signature.size()), bytesOf(signature), &valid, g),
              "Could not verify SHA256 message digest");
        if (!valid) throw keystead_error("SHA256 message digest invalid", 0);
    });
}

bool rsaEncrypt(std::string const& publicKey, std::string const& plaintext, std::string& output) {
    std::string modulus, exponent;
    if (!rsaPublicKeyFromDer(publicKey, modulus, exponent)) return false;
    return guarded([&] {
        Context context(true);
        _kc_GlobalCtx g = context.globalCtx();
        RsaPublicKey key(g, context.rngCtx(), modulus, exponent);
        output.assign(modulus.size(), '\0');
        uint32_t length = static_cast<uint32_t>(modulus.size());
        check(hu_RSAPKCS1v15Enc(key.params.get(), key.key.get(), static_cast<uint32_t>(plaintext.size()),
                                bytesOf(plaintext), &length, reinterpret_cast<uint8_t*>(&output[0]), g),
              "Could not RSA PKCS1 encrypt");
        output.resize(length);
    });
}

}  // namespace pav::crypto::keystead
