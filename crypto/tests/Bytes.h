// Helpers of the crypto tests: hex text, random bytes, a global context with our providers.
#ifndef PAV_CRYPTO_TESTS_BYTES_H
#define PAV_CRYPTO_TESTS_BYTES_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace pav::crypto::test {

using Bytes = std::vector<uint8_t>;

inline Bytes fromHex(const std::string& hex) {
    Bytes out;
    std::string digits;
    for (char c : hex)
        if (!isspace(static_cast<unsigned char>(c))) digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string toHex(const uint8_t* data, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

inline std::string toHex(const Bytes& b) { return toHex(b.data(), b.size()); }

inline Bytes randomBytes(std::mt19937& rng, size_t n) {
    Bytes out(n);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

inline Bytes asBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace pav::crypto::test

#endif
