// The groups service's reply with a group's QR code ("groupQRCode").
#ifndef PAV_GROUPQRCODE_H
#define PAV_GROUPQRCODE_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupQRCodeFields : QSharedData {
    QString groupUri;
    QString qrcode;
    QString cookie;
};

class GroupQRCode : public detail::SharedRecord<GroupQRCodeFields> {
public:
    using Fields = GroupQRCodeFields;

    const QString& groupUri() const { return m_d->groupUri; }
    const QString& qrcode() const { return m_d->qrcode; }
    const QString& cookie() const { return m_d->cookie; }

    bool operator==(const GroupQRCode& other) const;
    bool operator!=(const GroupQRCode& other) const { return !(*this == other); }
};

void fromJson(GroupQRCode& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupQRCode& record, const QSharedPointer<JsonWriter>& object);

}  // namespace pav

#endif
