// A call event of the list "callEvent", implicitly shared (copied on write).
#ifndef PAV_CALLEVENT_H
#define PAV_CALLEVENT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/CallEventType.h"
#include "pav/CallType.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

// The fields, enumerations as their numbers.
struct CallEventFields : QSharedData {
    int callType = CallType::Unknown;
    int duration = 0;
    int eventType = CallEventType::Unknown;
    QString id;
    bool incoming = false;
    QString message;
    QString userUri;
};

class CallEvent : public detail::SharedRecord<CallEventFields> {
public:
    using Fields = CallEventFields;

    CallType::Type callType() const { return CallType::Type(m_d->callType); }
    int duration() const { return m_d->duration; }
    CallEventType::Type eventType() const { return CallEventType::Type(m_d->eventType); }
    const QString& id() const { return m_d->id; }
    bool incoming() const { return m_d->incoming; }
    const QString& message() const { return m_d->message; }
    const QString& userUri() const { return m_d->userUri; }
    void setUserUri(const QString& userUri) { m_d->userUri = userUri; }

    bool operator==(const CallEvent& other) const;
    bool operator!=(const CallEvent& other) const { return !(*this == other); }
};

void fromJson(CallEvent& record, const iface::JsonReaderAttribute& element);
void toJson(const CallEvent& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const CallEvent& record) { return record.id(); }

}  // namespace pav

#endif
