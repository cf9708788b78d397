// A contact invitation of the list "pendingContact", implicitly shared. The record holds its id as
// "pavpim://invitationid/" and the invitation's number; the element carries the number alone.
#ifndef PAV_PENDINGCONTACT_H
#define PAV_PENDINGCONTACT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/PendingContactStatus.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct PendingContactFields : QSharedData {
    QString id;
    bool incoming = true;
    QString greeting;
    QString securityQuestion;
    int status = PendingContactStatus::New;
    qint64 timestamp = 0;
    QString userUri;
    bool read = false;
};

class PendingContact : public detail::SharedRecord<PendingContactFields> {
public:
    using Fields = PendingContactFields;

    const QString& id() const { return m_d->id; }
    bool incoming() const { return m_d->incoming; }
    const QString& greeting() const { return m_d->greeting; }
    const QString& securityQuestion() const { return m_d->securityQuestion; }
    PendingContactStatus::Type status() const { return PendingContactStatus::Type(m_d->status); }
    quint64 timestamp() const { return quint64(m_d->timestamp); }
    const QString& userUri() const { return m_d->userUri; }
    bool read() const { return m_d->read; }

    bool operator==(const PendingContact& other) const;
    bool operator!=(const PendingContact& other) const { return !(*this == other); }
};

void fromJson(PendingContact& record, const iface::JsonReaderAttribute& element);
void toJson(const PendingContact& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const PendingContact& record) { return record.id(); }

}  // namespace pav

#endif
