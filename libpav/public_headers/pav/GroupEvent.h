// An upcoming event of a group ("groupEventsUpcoming"), implicitly shared; times travel as decimal
// text.
#ifndef PAV_GROUPEVENT_H
#define PAV_GROUPEVENT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupEventFields : QSharedData {
    qint64 end = 0;
    QString uri;
    QString parentUri;
    qint64 start = 0;
    bool allDayEvent = false;
    QString location;
    bool recurring = false;
    QString subject;
    qint64 recurrenceId = 0;
    bool isUnread = false;
};

class GroupEvent : public detail::SharedRecord<GroupEventFields> {
public:
    using Fields = GroupEventFields;

    qint64 end() const { return m_d->end; }
    const QString& uri() const { return m_d->uri; }
    const QString& parentUri() const { return m_d->parentUri; }
    qint64 start() const { return m_d->start; }
    bool allDayEvent() const { return m_d->allDayEvent; }
    const QString& location() const { return m_d->location; }
    bool recurring() const { return m_d->recurring; }
    const QString& subject() const { return m_d->subject; }
    qint64 recurrenceId() const { return m_d->recurrenceId; }
    bool isUnread() const { return m_d->isUnread; }

    bool operator==(const GroupEvent& other) const;
    bool operator!=(const GroupEvent& other) const { return !(*this == other); }
};

void fromJson(GroupEvent& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupEvent& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupEvent& record) { return record.uri(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupEvent)

#endif
