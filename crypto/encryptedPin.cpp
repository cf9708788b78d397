#include "crypto/encryptedPin.h"

#include "crypto/exceptions.h"
#include "crypto/keystead/aes.h"
#include "crypto/pkcs7.h"
#include "runtime/pin/Pin.h"
#include "runtime/pin/exceptions.h"
#include "runtime/string/base64.h"

#include <cstdint>

namespace pav::crypto {

namespace {

constexpr std::size_t st_blockSize = 16;
std::string const st_zeroIv(st_blockSize, '\0');

bool validKeySize(std::size_t size) { return size == 16 || size == 24 || size == 32; }

}  // namespace

bool encryptPin(std::string const& key, std::string const& value, std::string& output, bool withLengthPrefix) {
    if (!validKeySize(key.size())) return false;
    // A longer value's prefix would not fit in 16 bits and the reader would refuse it.
    if (withLengthPrefix && value.size() > 0xFFFF) return false;
    std::string buffer;
    if (withLengthPrefix) {
        buffer += static_cast<char>((value.size() >> 8) & 0xFF);
        buffer += static_cast<char>(value.size() & 0xFF);
    }
    buffer += value;
    pkcs7Pad(buffer, st_blockSize);
    std::string ciphertext(buffer.size(), '\0');
    if (!keystead::aesEncrypt(key, buffer, st_zeroIv, &ciphertext[0])) return false;
    return orv::string::base64::encode(output, ciphertext);
}

bool decryptPinData(std::string const& key, std::string const& text, std::string& output, bool withLengthPrefix) {
    std::string ciphertext;
    if (!orv::string::base64::decode(ciphertext, text)) return false;
    output.resize(ciphertext.size());
    if (!keystead::aesDecrypt(key, ciphertext.size(), ciphertext.data(), st_zeroIv, output)) return false;
    if (!withLengthPrefix) return true;
    if (output.size() < 2) return false;
    std::size_t length =
        (static_cast<std::size_t>(static_cast<unsigned char>(output[0])) << 8) | static_cast<unsigned char>(output[1]);
    if (length != output.size() - 2) return false;
    output.erase(0, 2);
    return true;
}

orv::pin::Pin decryptPin(std::string const& key, std::string const& text) {
    std::string value;
    if (!decryptPinData(key, text, value, true)) throw pin_encryption_error("Failed to decrypt pin");
    try {
        return orv::pin::Pin(value);
    } catch (orv::pin::invalid_pin const& e) {
        throw pin_encryption_error(std::string("Failed to decrypt pin: ") + e.what());
    }
}

}  // namespace pav::crypto
