// Devy, the device's closing message: two fresh 32-byte keys under a CRC-32, RSA-encrypted with the
// server's short-term key from the Serx.
#ifndef PAV_KEY_NEGO_DEVY_H
#define PAV_KEY_NEGO_DEVY_H

#include <cstdint>
#include <iosfwd>
#include <string>

namespace pav::key_nego {

struct Devy {
    // Builds and encrypts; throws pav::key_nego::invalid_message.
    Devy(std::string const& encryptionKey, std::string const& deviceAuthKey, uint8_t packetIntegrity,
         std::string const& publicKey);

    std::string encryptionKey;
    std::string deviceAuthKey;
    uint8_t packetIntegrity;
    uint32_t crc32;
    std::string encrypted;
};

// Appends the encrypted message.
void writeDevy(Devy const& devy, std::string& out);

// The keys are not printed.
std::ostream& operator<<(std::ostream& out, Devy const& devy);

}  // namespace pav::key_nego

#endif
