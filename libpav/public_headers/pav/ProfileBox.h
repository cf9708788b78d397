// A profile box of another application, of the list "profileBox", implicitly shared.
#ifndef PAV_PROFILEBOX_H
#define PAV_PROFILEBOX_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ProfileBoxFields : QSharedData {
    QString tpaUri;
    QString boxId;
    QString userUri;
};

class ProfileBox : public detail::SharedRecord<ProfileBoxFields> {
public:
    using Fields = ProfileBoxFields;

    const QString& tpaUri() const { return m_d->tpaUri; }
    const QString& boxId() const { return m_d->boxId; }
    const QString& userUri() const { return m_d->userUri; }

    bool operator==(const ProfileBox& other) const;
    bool operator!=(const ProfileBox& other) const { return !(*this == other); }
};

void fromJson(ProfileBox& record, const iface::JsonReaderAttribute& element);
void toJson(const ProfileBox& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const ProfileBox& record) { return record.boxId(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::ProfileBox)

#endif
