#include "crypto/key_nego/Devy.h"

#include "crypto/key_nego/crc32.h"
#include "crypto/key_nego/exceptions.h"
#include "crypto/key_nego/headers.h"
#include "crypto/keystead/rsa.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"

#include <cstdio>
#include <ostream>

namespace pav::key_nego {

namespace {

constexpr unsigned st_typeEncryptionKey = 33;
constexpr unsigned st_typeDeviceAuthKey = 35;
constexpr unsigned st_typePacketIntegrity = 64;
constexpr std::size_t st_keySize = 32;

void appendTle(unsigned type, std::string const& value, std::string& out) {
    orv::bits::TleWriter tle(type, out);
    out += value;
    tle.finish();
}

}  // namespace

Devy::Devy(std::string const& encryptionKey, std::string const& deviceAuthKey, uint8_t packetIntegrity,
           std::string const& publicKey)
    : encryptionKey(encryptionKey), deviceAuthKey(deviceAuthKey), packetIntegrity(packetIntegrity), crc32(0) {
    if (encryptionKey.size() != st_keySize)
        throw invalid_message("Devy field encryptionkey must be 32 bytes in length");
    if (deviceAuthKey.size() != st_keySize)
        throw invalid_message("Devy field deviceAuthKey must be 32 bytes in length");
    std::string plaintext;
    try {
        header::append(plaintext, header::devy);
        appendTle(st_typeEncryptionKey, encryptionKey, plaintext);
        appendTle(st_typeDeviceAuthKey, deviceAuthKey, plaintext);
        appendTle(st_typePacketIntegrity, std::string(1, static_cast<char>(packetIntegrity)), plaintext);
        plaintext += '\0';
        crc32 = key_nego::crc32(plaintext.data(), plaintext.size());
        orv::bits::appendUint32(crc32, plaintext, orv::bits::ByteOrder::BigEndian);
    } catch (orv::bits::exception const& e) {
        throw invalid_message(std::string("Could not build payload for Devy: ") + e.what());
    }
    bool encryptedOk = crypto::keystead::rsaEncrypt(publicKey, plaintext, encrypted);
    plaintext.assign(plaintext.size(), '\0');
    if (!encryptedOk) throw invalid_message("Could not encrypt Devy");
}

void writeDevy(Devy const& devy, std::string& out) { out += devy.encrypted; }

std::ostream& operator<<(std::ostream& out, Devy const& devy) {
    out << "Devy {\n";
    out << "  encryptionKey: (" << devy.encryptionKey.size() << " bytes, not shown)\n";
    out << "  deviceAuthKey: (" << devy.deviceAuthKey.size() << " bytes, not shown)\n";
    out << "  packetIntegrity: " << (devy.packetIntegrity ? "true" : "false") << "\n";
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", devy.crc32);
    out << "  crc32: " << crc << "\n";
    return out << "}";
}

}  // namespace pav::key_nego
