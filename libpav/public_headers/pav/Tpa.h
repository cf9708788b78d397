// An application known to the core, of the list "tpa", implicitly shared.
#ifndef PAV_TPA_H
#define PAV_TPA_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct TpaFields : QSharedData {
    QString uri;
    QString appName;
    QString pcid;
    QString gid;
    QString appAuthor;
    QString appIcon;
    bool ignoreJoin = false;
    bool ignoreDownload = false;
    QString bazaarlyId;
    bool isInternal = false;
};

class Tpa : public detail::SharedRecord<TpaFields> {
public:
    using Fields = TpaFields;

    Tpa() = default;
    Tpa(const QString& uri, const QString& appName, const QString& pcid, const QString& gid, const QString& appAuthor,
        const QString& appIcon, bool ignoreJoin, bool ignoreDownload, const QString& bazaarlyId, bool isInternal);

    const QString& uri() const { return m_d->uri; }
    const QString& appName() const { return m_d->appName; }
    const QString& pcid() const { return m_d->pcid; }
    const QString& gid() const { return m_d->gid; }
    const QString& appAuthor() const { return m_d->appAuthor; }
    const QString& appIcon() const { return m_d->appIcon; }
    bool ignoreJoin() const { return m_d->ignoreJoin; }
    bool ignoreDownload() const { return m_d->ignoreDownload; }
    const QString& bazaarlyId() const { return m_d->bazaarlyId; }
    bool isInternal() const { return m_d->isInternal; }

    bool operator==(const Tpa& other) const;
    bool operator!=(const Tpa& other) const { return !(*this == other); }
    // Overlays the members present with their JSON type.
    void loadFromJSON(const iface::JsonReaderAttribute& element);
};

void fromJson(Tpa& record, const iface::JsonReaderAttribute& element);
void toJson(const Tpa& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const Tpa& record) { return record.uri(); }

}  // namespace pav

#endif
