// One availability status of the core's list "status", keyed by its id; implicitly shared.
#ifndef PAV_STATUSTYPE_H
#define PAV_STATUSTYPE_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct StatusTypeFields : QSharedData {
    int id = 0;
    QString status{QStringLiteral("")};
    bool showBusy = false;
    // A built-in status: not editable or removable by the user.
    bool readOnly = false;
};

class StatusType : public detail::SharedRecord<StatusTypeFields> {
public:
    using Fields = StatusTypeFields;

    StatusType() = default;
    StatusType(int id, bool showBusy, bool readOnly, const QString& status);

    int id() const { return m_d->id; }
    bool showBusy() const { return m_d->showBusy; }
    bool readOnly() const { return m_d->readOnly; }
    const QString& status() const { return m_d->status; }
    void setId(int id) { m_d->id = id; }
    void setShowBusy(bool showBusy) { m_d->showBusy = showBusy; }
    void setReadOnly(bool readOnly) { m_d->readOnly = readOnly; }
    void setStatus(const QString& status) { m_d->status = status; }

    // "showBusy", "readOnly", "id" (number) and "status", each when present with its JSON kind.
    void readJson(const iface::JsonReaderAttribute& element);
    // "id", "status", "showBusy", "readOnly".
    void writeJson(JsonWriter& object) const;

    bool operator==(const StatusType& other) const;
    bool operator!=(const StatusType& other) const { return !(*this == other); }
};

}  // namespace pav

Q_DECLARE_METATYPE(pav::StatusType)

#endif
