// The single replies about group QR codes: the code of a group ("GroupQRCode") and the answer to a
// scanned code ("groupQRCodeScannedResponse").
#ifndef TUQ_DATA_GROUPQRCODE_H
#define TUQ_DATA_GROUPQRCODE_H

#include <cstdint>
#include <string>

namespace orv::json {
class Object;
}

namespace tuq::data {

class GroupQRCode {
public:
    static char const* const name;  // "GroupQRCode"
    GroupQRCode(std::string groupUri_, std::string qrcode_)
        : groupUri(std::move(groupUri_)), qrcode(std::move(qrcode_)) {}
    void writeJson(orv::json::Object& body) const;

    std::string groupUri;
    std::string qrcode;
};

class GroupQRCodeScanned {
public:
    static char const* const name;  // "groupQRCodeScannedResponse"
    static constexpr std::uint32_t AlreadyAMember = 0;
    static constexpr std::uint32_t AttemptingToJoin = 1;
    GroupQRCodeScanned(std::uint32_t status_, std::string cookie_) : status(status_), cookie(std::move(cookie_)) {}
    // The status by name: 0 "AlreadyAMember", any other "AttemptingToJoin".
    void writeJson(orv::json::Object& body) const;

    std::uint32_t status;
    std::string cookie;
};

}  // namespace tuq::data

#endif
