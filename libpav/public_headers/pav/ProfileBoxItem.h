// One entry of a profile box, of the list "profileBoxItem", implicitly shared.
#ifndef PAV_PROFILEBOXITEM_H
#define PAV_PROFILEBOXITEM_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ProfileBoxItemFields : QSharedData {
    QString tpaUri;
    QString icon;
    QString itemId;
    bool read = false;
    QString timestamp;
    QString text;
    QString parentBoxId;
};

class ProfileBoxItem : public detail::SharedRecord<ProfileBoxItemFields> {
public:
    using Fields = ProfileBoxItemFields;

    const QString& tpaUri() const { return m_d->tpaUri; }
    const QString& icon() const { return m_d->icon; }
    const QString& itemId() const { return m_d->itemId; }
    bool read() const { return m_d->read; }
    const QString& timestamp() const { return m_d->timestamp; }
    const QString& text() const { return m_d->text; }
    const QString& parentBoxId() const { return m_d->parentBoxId; }

    bool operator==(const ProfileBoxItem& other) const;
    bool operator!=(const ProfileBoxItem& other) const { return !(*this == other); }
};

void fromJson(ProfileBoxItem& record, const iface::JsonReaderAttribute& element);
void toJson(const ProfileBoxItem& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const ProfileBoxItem& record) { return record.itemId(); }

}  // namespace pav

#endif
