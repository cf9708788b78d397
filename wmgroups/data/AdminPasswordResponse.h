// The single reply to a request for administrator rights by password
// ("groupAdminRequestByPasswordResponse").
#ifndef TUQ_DATA_ADMINPASSWORDRESPONSE_H
#define TUQ_DATA_ADMINPASSWORDRESPONSE_H

#include <string>

namespace orv::json {
class Object;
}

namespace tuq::data {

struct AdminPasswordResponse {
    static char const* const name;
    std::string groupUri;
    bool isPasswordAccepted;
    void writeJson(orv::json::Object& body) const;
};

}  // namespace tuq::data

#endif
