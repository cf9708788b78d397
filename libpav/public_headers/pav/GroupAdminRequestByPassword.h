// A member's request to become administrator of a group by its administrator password.
#ifndef PAV_GROUPADMINREQUESTBYPASSWORD_H
#define PAV_GROUPADMINREQUESTBYPASSWORD_H

#include <QtCore/QString>

namespace pav {

class GroupAdminRequestByPassword {
public:
    GroupAdminRequestByPassword() = default;
    GroupAdminRequestByPassword(const QString& groupUri, const QString& password, const QString& cookie)
        : m_groupUri(groupUri), m_password(password), m_cookie(cookie) {}
    virtual ~GroupAdminRequestByPassword() = default;
    GroupAdminRequestByPassword(const GroupAdminRequestByPassword&) = default;
    GroupAdminRequestByPassword& operator=(const GroupAdminRequestByPassword&) = default;

    const QString& groupUri() const { return m_groupUri; }
    const QString& password() const { return m_password; }
    const QString& cookie() const { return m_cookie; }

private:
    QString m_groupUri;
    QString m_password;
    QString m_cookie;
};

}  // namespace pav

#endif
