// Errors of the crypto wrapper.
#ifndef PAV_CRYPTO_EXCEPTIONS_H
#define PAV_CRYPTO_EXCEPTIONS_H

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pav::crypto {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("pav::crypto::exception") {}
};

// A toolkit call failed; carries the toolkit's result code.
struct keystead_error : virtual exception {
    keystead_error(std::string const& message, uint32_t code)
        : std::runtime_error("pav::crypto::keystead_error: " + message +
                             "; error=" + std::to_string(static_cast<int32_t>(code))),
          m_code(code) {}
    uint32_t code() const { return m_code; }

private:
    uint32_t m_code;
};

// Random bytes could not be had.
struct random_error : virtual exception {
    random_error(std::string const& message, uint32_t code)
        : std::runtime_error("pav::crypto::random_error: " + message +
                             "; error=" + std::to_string(static_cast<int32_t>(code))),
          m_code(code) {}
    uint32_t code() const { return m_code; }

private:
    uint32_t m_code;
};

// An encrypted PIN could not be opened or was not a PIN.
struct pin_encryption_error : virtual exception {
    explicit pin_encryption_error(std::string const& message)
        : std::runtime_error("pav::crypto::pin_encryption_error: " + message) {}
};

}  // namespace pav::crypto

#endif
