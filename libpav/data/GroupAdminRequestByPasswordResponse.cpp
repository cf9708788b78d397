#include "pav/GroupAdminRequestByPasswordResponse.h"

namespace pav {

void fromJson(GroupAdminRequestByPasswordResponse& record, const iface::JsonReaderAttribute& element) {
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "groupUri").read(record.m_groupUri);
    iface::JsonReaderAttribute(object, "cookie").read(record.m_cookie);
    iface::JsonReaderAttribute(object, "isPasswordAccepted").read(record.m_isPasswordAccepted);
}

}  // namespace pav
