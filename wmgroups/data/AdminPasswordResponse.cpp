#include "wmgroups/data/AdminPasswordResponse.h"

#include "runtime/json/Object.h"
#include "wmgroups/utils/str.h"

namespace tuq::data {

char const* const AdminPasswordResponse::name = "groupAdminRequestByPasswordResponse";

void AdminPasswordResponse::writeJson(orv::json::Object& body) const {
    body.addString(utils::str::groupUri, groupUri);
    body.addBool(utils::str::isPasswordAccepted, isPasswordAccepted);
}

}  // namespace tuq::data
