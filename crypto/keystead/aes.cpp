#include "crypto/keystead/aes.h"

#include "crypto/exceptions.h"
#include "crypto/keystead/Context.h"
#include "crypto/keystead/KcResource.h"
#include "crypto/keystead/guarded.h"
#include "crypto/pkcs7.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/SymCipher.h"

#include <cstdint>
#include <cstring>
#include <mutex>

namespace pav::crypto::keystead {

namespace {

constexpr uint32_t st_modeCbc = 2;
constexpr uint32_t st_blockBits = 128;
constexpr std::size_t st_blockSize = 16;
constexpr std::size_t st_prefixSize = 4;
constexpr std::size_t st_prefixKeySize = 16;

uint8_t const* bytesOf(std::string const& s) { return reinterpret_cast<uint8_t const*>(s.data()); }

// Runs the operation with an AES-CBC cipher context for the key and IV; all objects are released after it.
template <class Operation>
void withCbcCipher(std::string const& key, std::string const& iv, Operation const& operation) {
    Context context(false);
    _kc_GlobalCtx g = context.globalCtx();
    KcResource<_kc_Params> params(
        [&](_kc_Params* out) { return hu_AESParamsCreate(st_modeCbc, st_blockBits, nullptr, nullptr, out, g); },
        [g](_kc_Params p) { hu_AESParamsDestroy(&p, g); });
    KcResource<_kc_Key> aesKey(
        [&](_kc_Key* out) {
            return hu_AESKeySet(params.get(), static_cast<uint32_t>(8 * key.size()), bytesOf(key), out, g);
        },
        [g, p = params.get()](_kc_Key k) { hu_AESKeyDestroy(p, &k, g); });
    KcResource<_kc_Context> cipher(
        [&](_kc_Context* out) {
            return hu_AESBegin(params.get(), aesKey.get(), static_cast<uint32_t>(iv.size()), bytesOf(iv), out, g);
        },
        [g](_kc_Context c) { hu_AESEnd(&c, g); });
    operation(cipher.get(), g);
}

// The prefix counter starts at a random value in each process: a counter from 0 would repeat the
// IVs of the previous run under the same key.
class PrefixCounter {
public:
    // Throws pav::crypto::keystead_error when no random start can be had.
    uint32_t next() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_seeded) {
            Context context(true);
            uint8_t bytes[4];
            check(hu_RngGetBytes(context.rngCtx(), sizeof bytes, bytes, context.globalCtx()),
                  "Could not generate the IV prefix");
            std::memcpy(&m_value, bytes, sizeof m_value);
            m_seeded = true;
        }
        return m_value++;
    }

private:
    std::mutex m_mutex;
    bool m_seeded = false;
    uint32_t m_value = 0;
};

PrefixCounter st_prefixCounter;

std::string prefixIv(char const* prefix) {
    std::string iv(st_blockSize, '\0');
    std::memcpy(&iv[0], prefix, st_prefixSize);
    return iv;
}

}  // namespace

bool aesEncrypt(std::string const& key, std::string const& plaintext, std::string const& iv, char* output) {
    return guarded([&] {
        withCbcCipher(key, iv, [&](_kc_Context cipher, _kc_GlobalCtx g) {
            check(hu_AESEncrypt(cipher, static_cast<uint32_t>(plaintext.size()), bytesOf(plaintext),
                                reinterpret_cast<uint8_t*>(output), g),
                  "Could not AES encrypt");
        });
    });
}

bool aesDecrypt(std::string const& key, std::size_t length, char const* input, std::string const& iv,
                std::string& output) {
    return guarded([&] {
        output.resize(length);
        withCbcCipher(key, iv, [&](_kc_Context cipher, _kc_GlobalCtx g) {
            check(hu_AESDecrypt(cipher, static_cast<uint32_t>(length), reinterpret_cast<uint8_t const*>(input),
                                reinterpret_cast<uint8_t*>(&output[0]), g),
                  "Could not AES decrypt");
        });
        if (!pkcs7Unpad(output, st_blockSize)) throw keystead_error("Invalid PKCS7 padding after AES decrypt", 0);
    });
}

bool aesEncryptWithPrefix(std::string const& key, std::string const& plaintext, std::string& output) {
    if (key.size() != st_prefixKeySize) return false;
    uint32_t counter = 0;
    if (!guarded([&] { counter = st_prefixCounter.next(); })) return false;
    char prefix[st_prefixSize];
    std::memcpy(prefix, &counter, st_prefixSize);
    std::string padded(plaintext);
    pkcs7Pad(padded, st_blockSize);
    output.assign(prefix, st_prefixSize);
    output.resize(st_prefixSize + padded.size());
    return aesEncrypt(key, padded, prefixIv(prefix), &output[st_prefixSize]);
}

bool aesDecryptWithPrefix(std::string const& key, std::string const& input, std::string& output) {
    if (key.size() != st_prefixKeySize || input.size() < st_prefixSize) return false;
    output.resize(input.size() - st_prefixSize);
    return aesDecrypt(key, input.size() - st_prefixSize, input.data() + st_prefixSize, prefixIv(input.data()), output);
}

}  // namespace pav::crypto::keystead
