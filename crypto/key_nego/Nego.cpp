#include "crypto/key_nego/Nego.h"

#include "crypto/der.h"
#include "crypto/key_nego/ServerCertificate.h"
#include "crypto/key_nego/exceptions.h"
#include "crypto/key_nego/headers.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/exceptions.h"
#include "runtime/string/hex.h"

#include <ostream>

namespace pav::key_nego {

namespace {

constexpr unsigned st_typeSerialNumber = 17;
constexpr unsigned st_typeClientBundle = 22;

void appendTle(unsigned type, std::string const& value, std::string& out) {
    orv::bits::TleWriter tle(type, out);
    out += value;
    tle.finish();
}

}  // namespace

Nego::Nego(std::string const& clientBundle) : Nego(clientBundle, serverCertificate()) {}

Nego::Nego(std::string const& clientBundle, std::string const& certificate) : clientBundle(clientBundle) {
    if (!crypto::certificateSerialNumber(certificate.data(), certificate.size(), serialNumber))
        throw invalid_message("Failed to extract the serial number from the X509 certificate");
}

void writeNego(Nego const& nego, std::string& out) {
    std::string message;
    try {
        header::append(message, header::nego);
        appendTle(st_typeSerialNumber, nego.serialNumber, message);
        appendTle(st_typeClientBundle, nego.clientBundle, message);
    } catch (orv::bits::exception const& e) {
        throw invalid_message(std::string("Could not write Nego: ") + e.what());
    }
    out += message;
}

std::ostream& operator<<(std::ostream& out, Nego const& nego) {
    out << "Nego {\n";
    out << "  serialNumber: " << orv::string::hex::Bytes{nego.serialNumber.data(), nego.serialNumber.size()} << "\n";
    out << "  clientBundle: " << nego.clientBundle << "\n";
    return out << "}";
}

}  // namespace pav::key_nego
