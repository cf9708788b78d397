// Service records that register a content type with the transport, and the transport's keys.
#ifndef ORV_QMT_WMIO_SERVICE_RECORD_H
#define ORV_QMT_WMIO_SERVICE_RECORD_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::os {
class Permissions;
}

namespace orv::qmt::wmio::service_record {

constexpr char const* directory = "/pps/services/wmio/sb/srs/";

struct KeyResult {
    bool success;
    int code;
};

// Deletes the files of the directory named content type + "."; 0 or the system error number.
int remove(std::string const& contentType, std::string const& directory);
// Writes the record content type + "." + GUID into the PPS directory; 0 or an error number.
int create(std::string const& contentType, std::string const& guid, std::uint32_t cm, std::uint32_t em,
           os::Permissions const& permissions, std::string const& directory);
// Unscrambles the stored key material and installs it in the keystore under the key name.
KeyResult addKey(std::string const& keyName, unsigned char const* stored, std::size_t length);
// The scrambling of stored key material; applying it twice gives the input back.
std::string scramble(std::string const& bytes);

}  // namespace orv::qmt::wmio::service_record

#endif
