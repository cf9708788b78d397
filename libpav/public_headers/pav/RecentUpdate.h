// A recent update of the list "recentUpdate", implicitly shared; its timestamp travels as decimal
// text.
#ifndef PAV_RECENTUPDATE_H
#define PAV_RECENTUPDATE_H

#include "iface/JsonReaderAttribute.h"
#include "iface/iEqual.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct RecentUpdateFields : QSharedData {
    QString id;
    bool read = false;
    QString userUri;
    QString type;
    QString newData;
    QString oldData;
    QString tpaUri;
    qint64 timestamp = 0;
};

class RecentUpdate : public detail::SharedRecord<RecentUpdateFields> {
public:
    using Fields = RecentUpdateFields;

    const QString& id() const { return m_d->id; }
    bool read() const { return m_d->read; }
    RecentUpdate& setRead(bool read) {
        m_d->read = read;
        return *this;
    }
    const QString& userUri() const { return m_d->userUri; }
    const QString& type() const { return m_d->type; }
    const QString& newData() const { return m_d->newData; }
    const QString& oldData() const { return m_d->oldData; }
    const QString& tpaUri() const { return m_d->tpaUri; }
    qint64 timestamp() const { return m_d->timestamp; }

    bool operator==(const RecentUpdate& other) const;
    bool operator!=(const RecentUpdate& other) const { return !(*this == other); }
};

void fromJson(RecentUpdate& record, const iface::JsonReaderAttribute& element);
void toJson(const RecentUpdate& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const RecentUpdate& record) { return record.id(); }
// By the id, so that equal updates hash alike.
inline std::size_t hash_value(const RecentUpdate& record) { return ::hash_value(record.id()); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::RecentUpdate)

#endif
