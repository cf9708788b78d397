#include "wmgroups/data/GroupQRCode.h"

#include "runtime/json/Object.h"

namespace tuq::data {

char const* const GroupQRCode::name = "GroupQRCode";
char const* const GroupQRCodeScanned::name = "groupQRCodeScannedResponse";

void GroupQRCode::writeJson(orv::json::Object& body) const {
    body.addString("groupUri", groupUri);
    body.addString("qrcode", qrcode);
}

void GroupQRCodeScanned::writeJson(orv::json::Object& body) const {
    body.addString("status", status == AlreadyAMember ? "AlreadyAMember" : "AttemptingToJoin");
    body.addString("cookie", cookie);
}

}  // namespace tuq::data
