// A contact invitation of the list "pendingContact", implicitly shared. The record holds its id as
// "pavpim://invitationid/" and the invitation's number; the element carries the number alone.
#ifndef PAV_PENDINGCONTACT_H
#define PAV_PENDINGCONTACT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/PendingContactStatus.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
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

    PendingContact() = default;
    PendingContact(const QString& id, const QString& userUri, const QString& greeting,
                   PendingContactStatus::Type status, const QString& securityQuestion, bool incoming, quint64 timestamp,
                   bool read);

    const QString& id() const { return m_d->id; }
    bool incoming() const { return m_d->incoming; }
    const QString& greeting() const { return m_d->greeting; }
    const QString& securityQuestion() const { return m_d->securityQuestion; }
    PendingContactStatus::Type status() const { return PendingContactStatus::Type(m_d->status); }
    quint64 timestamp() const { return quint64(m_d->timestamp); }
    const QString& userUri() const { return m_d->userUri; }
    bool read() const { return m_d->read; }

    void setId(const QString& id) { m_d->id = id; }
    void setIncoming(bool incoming) { m_d->incoming = incoming; }
    void setGreeting(const QString& greeting) { m_d->greeting = greeting; }
    void setSecurityQuestion(const QString& securityQuestion) { m_d->securityQuestion = securityQuestion; }
    void setStatus(PendingContactStatus::Type status) { m_d->status = status; }
    void setTimestamp(quint64 timestamp) { m_d->timestamp = qint64(timestamp); }
    void setUserUri(const QString& userUri) { m_d->userUri = userUri; }
    void setRead(bool read) { m_d->read = read; }

    // The members present: "id" as the number after the prefix, a "status" name of fewer than three
    // characters ignored, "timestamp" as decimal text.
    void readJson(const iface::JsonReaderAttribute& element);
    // The status of the name; the fallback for any other text.
    static PendingContactStatus::Type statusFromString(const QString& name, PendingContactStatus::Type fallback);

    bool operator==(const PendingContact& other) const;
    bool operator!=(const PendingContact& other) const { return !(*this == other); }
};

void fromJson(PendingContact& record, const iface::JsonReaderAttribute& element);
void toJson(const PendingContact& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const PendingContact& record) { return record.id(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::PendingContact)

#endif
