// The groups service's answer to a request for administrator rights by password.
#ifndef PAV_GROUPADMINREQUESTBYPASSWORDRESPONSE_H
#define PAV_GROUPADMINREQUESTBYPASSWORDRESPONSE_H

#include "iface/JsonReaderAttribute.h"

#include <QtCore/QString>

namespace pav {

class GroupAdminRequestByPasswordResponse {
public:
    GroupAdminRequestByPasswordResponse() = default;
    virtual ~GroupAdminRequestByPasswordResponse() = default;
    GroupAdminRequestByPasswordResponse(const GroupAdminRequestByPasswordResponse&) = default;
    GroupAdminRequestByPasswordResponse& operator=(const GroupAdminRequestByPasswordResponse&) = default;

    const QString& groupUri() const { return m_groupUri; }
    const QString& cookie() const { return m_cookie; }
    bool isPasswordAccepted() const { return m_isPasswordAccepted; }

private:
    friend void fromJson(GroupAdminRequestByPasswordResponse& record, const iface::JsonReaderAttribute& element);

    QString m_groupUri;
    QString m_cookie;
    bool m_isPasswordAccepted = false;
};

// "groupUri" and "cookie" as texts, "isPasswordAccepted" as a boolean, each when present.
void fromJson(GroupAdminRequestByPasswordResponse& record, const iface::JsonReaderAttribute& element);

}  // namespace pav

#endif
