#include "crypto/key_nego/Serx.h"

#include "crypto/key_nego/ServerCertificate.h"
#include "crypto/key_nego/exceptions.h"
#include "crypto/key_nego/headers.h"
#include "crypto/keystead/rsa.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/varLength.h"
#include "runtime/string/hex.h"

#include <ostream>

namespace pav::key_nego {

namespace {

enum FieldType : uint32_t {
    ShortTermPublicKey = 18,
    PublicKeyTimestamp = 19,
    PublicKeyExpiry = 20,
    Failure = 37,
    FailureAlternative = 48,
    PacketIntegrity = 64,
};

constexpr std::size_t st_timeSize = 8;

// 8 bytes big-endian at the position, bounded by end; the position moves by those 8 bytes only.
uint64_t readUint64(char const*& position, char const* end) {
    auto available = static_cast<std::size_t>(end - position);
    if (available < st_timeSize) throw orv::bits::underflow_error(st_timeSize, available);
    uint64_t value = 0;
    for (std::size_t i = 0; i < st_timeSize; ++i) value = (value << 8) | static_cast<unsigned char>(position[i]);
    position += st_timeSize;
    return value;
}

// Milliseconds on the wire, whole seconds here.
struct Time {
    bool seen = false;
    int64_t seconds = 0;

    void read(char const*& position, char const* end, char const* duplicateText) {
        if (seen) throw invalid_message(duplicateText);
        seen = true;
        seconds = static_cast<int64_t>(readUint64(position, end) / 1000);
    }
};

}  // namespace

Serx readSerx(char const*& position, char const* end, boost::posix_time::time_duration const& allowedSkew,
              std::int64_t now) {
    return readSerx(position, end, allowedSkew, now, serverCertificate());
}

Serx readSerx(char const*& position, char const* end, boost::posix_time::time_duration const& allowedSkew,
              std::int64_t now, std::string const& certificate) {
    char const* const begin = position;
    if (!header::matches(begin, end, header::serx)) throw invalid_message("Serx: Header is invalid");

    Serx serx;
    bool seenKey = false;
    Time timestamp, expiry;
    char const* p = begin + header::size;
    char const* signedEnd = nullptr;
    uint32_t signatureLength = 0;
    try {
        while (p == end || *p != 0) {
            orv::bits::TleReader tle(p, end);
            switch (tle.type) {
            case ShortTermPublicKey:
                if (seenKey) throw invalid_message("Serx: Found duplicate TLE for shortTermPublicKey field");
                seenKey = true;
                serx.shortTermPublicKey.assign(tle.payloadBegin, tle.payloadEnd);
                p = tle.payloadEnd;
                break;
            case PublicKeyTimestamp:
                timestamp.read(p, tle.payloadEnd, "Serx: Found duplicate TLE for publicKeyTimestamp field");
                break;
            case PublicKeyExpiry:
                expiry.read(p, tle.payloadEnd, "Serx: Found duplicate TLE for publicKeyExpiry field");
                break;
            case Failure:
            case FailureAlternative:
                throw invalid_message("Serx: KeyNego failed: " + std::string(tle.payloadBegin, tle.payloadEnd));
            case PacketIntegrity:
                serx.packetIntegrity = true;
                p = tle.payloadEnd;
                break;
            default: p = tle.payloadEnd; break;
            }
        }
        ++p;
        signedEnd = p;
        signatureLength = orv::bits::readVarLength32(p, end);
    } catch (orv::bits::exception const& e) {
        throw invalid_message(std::string("Serx: ") + e.what() + " at offset=" + std::to_string(p - begin));
    }

    auto left = static_cast<uint64_t>(end - p);
    if (signatureLength != left)
        throw invalid_message("Serx: Can't extract serverSignature from buffer: Incorrect bytes available=" +
                              std::to_string(left) + ", required=" + std::to_string(signatureLength));
    std::string signature(p, end);

    std::string missing;
    if (serx.shortTermPublicKey.empty()) missing += " shortTermPublicKey";
    if (!timestamp.seen) missing += " publicKeyTimestamp";
    if (!expiry.seen) missing += " publicKeyExpiry";
    if (signature.empty()) missing += " serverSignature";
    if (!missing.empty()) throw invalid_message("Serx: Missing required field(s):" + missing);

    int64_t skew = allowedSkew.total_microseconds() / 1000000;
    int64_t earliest = timestamp.seconds - skew;
    int64_t latest = expiry.seconds + skew;
    if (now < earliest || now > latest)
        throw public_key_expired(static_cast<uint32_t>(earliest), static_cast<uint32_t>(latest),
                                 static_cast<uint32_t>(now));

    if (!crypto::keystead::verifySha256Signature(signature, begin, static_cast<std::size_t>(signedEnd - begin),
                                                 certificate.data(), certificate.size()))
        throw invalid_message("Serx: Server signature is not valid");

    position = end;
    return serx;
}

std::ostream& operator<<(std::ostream& out, Serx const& serx) {
    out << "Serx {\n";
    out << "  shortTermPublicKey: "
        << orv::string::hex::Bytes{serx.shortTermPublicKey.data(), serx.shortTermPublicKey.size()} << "\n";
    out << "  packetIntegrity: " << (serx.packetIntegrity ? "true" : "false") << "\n";
    return out << "}";
}

}  // namespace pav::key_nego
