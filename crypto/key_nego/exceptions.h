// Errors of the key-negotiation messages.
#ifndef PAV_KEY_NEGO_EXCEPTIONS_H
#define PAV_KEY_NEGO_EXCEPTIONS_H

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pav::key_nego {

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("pav::key_nego::exception") {}
};

struct invalid_message : virtual exception {
    explicit invalid_message(std::string const& message)
        : std::runtime_error("pav::key_nego::invalid_message: " + message) {}
};

// The server key's validity period (widened by the allowed skew) does not hold the current time.
struct public_key_expired : virtual exception {
    public_key_expired(uint32_t timestamp, uint32_t expiry, uint32_t now)
        : std::runtime_error("pav::key_nego::public_key_expired: timestamp=" + std::to_string(timestamp) +
                             " expiry=" + std::to_string(expiry) + " now=" + std::to_string(now)) {}
};

}  // namespace pav::key_nego

#endif
