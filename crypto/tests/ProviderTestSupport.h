// Helpers of the provider tests: hex text, random bytes and OpenSSL's ciphers as the oracle.
#pragma once
#include "crypto/provider/kc.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pav::crypto::test {

using Bytes = std::vector<unsigned char>;

inline Bytes fromHex(const std::string& text) {
  Bytes out;
  std::string digits;
  for (char c : text) {
    if (c != ' ') digits += c;
  }
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return out;
}

inline std::string toHex(const Bytes& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

inline Bytes randomBytes(size_t n) {
  Bytes b(n);
  if (n && RAND_bytes(b.data(), static_cast<int>(n)) != 1) throw std::runtime_error("RAND_bytes failed");
  return b;
}

// Runs one OpenSSL cipher over `in`; `flags` are EVP_CIPHER_CTX flags (key wrap needs one).
inline Bytes evpCrypt(const EVP_CIPHER* cipher, bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in,
                      int flags = 0) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (flags) EVP_CIPHER_CTX_set_flags(ctx, flags);
  Bytes out(in.size() + 32);
  int n = 0, m = 0;
  bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(), encrypt ? 1 : 0) &&
            EVP_CIPHER_CTX_set_padding(ctx, 0) &&
            EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size())) &&
            EVP_CipherFinal_ex(ctx, out.data() + n, &m);
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw std::runtime_error("OpenSSL cipher failed");
  out.resize(static_cast<size_t>(n + m));
  return out;
}

// The provider global context handed to every provider call in the tests.
inline _kc_GlobalCtx testGlobalCtx() { return nullptr; }

}  // namespace pav::crypto::test
