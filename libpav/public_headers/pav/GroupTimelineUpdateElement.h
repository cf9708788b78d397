// One happening of a group's timeline (the groups service's list "groupUpdates", one per group),
// implicitly shared. The timestamp keeps the service's milliseconds.
#ifndef PAV_GROUPTIMELINEUPDATEELEMENT_H
#define PAV_GROUPTIMELINEUPDATEELEMENT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupTimelineUpdateElementFields : QSharedData {
    QString itemId;
    QString calendarAppointmentUri;
    qint64 timestamp = 0;
    QString messageId;
    QString groupListUri;
    QString updateId;
    QString pictureUri;
    QString updateType;
    QString contactUri;
    QString name;
    QString itemName;
    QString contactName;
    bool isUnread = false;
};

class GroupTimelineUpdateElement : public detail::SharedRecord<GroupTimelineUpdateElementFields> {
public:
    using Fields = GroupTimelineUpdateElementFields;

    // The kinds of update.
    static const QString SomebodyNewJoinsTheGroup;
    static const QString PicturePost;
    static const QString PictureCommentPost;
    static const QString PictureCaptionChange;
    static const QString ListItemNew;
    static const QString ListItemChange;
    static const QString ListItemDeleted;
    static const QString ListItemCompleted;
    static const QString ListCommentPost;
    static const QString CalendarEventNew;
    static const QString CalendarEventChange;

    GroupTimelineUpdateElement() = default;
    GroupTimelineUpdateElement(const GroupTimelineUpdateElement&) = default;
    GroupTimelineUpdateElement& operator=(const GroupTimelineUpdateElement&) = default;
    virtual ~GroupTimelineUpdateElement() = default;

    const QString& itemId() const { return m_d->itemId; }
    const QString& calendarAppointmentUri() const { return m_d->calendarAppointmentUri; }
    qint64 timestamp() const { return m_d->timestamp; }
    const QString& messageId() const { return m_d->messageId; }
    const QString& groupListUri() const { return m_d->groupListUri; }
    const QString& updateId() const { return m_d->updateId; }
    const QString& pictureUri() const { return m_d->pictureUri; }
    const QString& updateType() const { return m_d->updateType; }
    const QString& contactUri() const { return m_d->contactUri; }
    const QString& name() const { return m_d->name; }
    const QString& itemName() const { return m_d->itemName; }
    const QString& contactName() const { return m_d->contactName; }
    bool isUnread() const { return m_d->isUnread; }

    bool operator==(const GroupTimelineUpdateElement& other) const;
    bool operator!=(const GroupTimelineUpdateElement& other) const { return !(*this == other); }
};

// Each member present with its JSON kind; "timestamp" is signed decimal text (empty keeps it, no
// number gives 0).
void fromJson(GroupTimelineUpdateElement& record, const iface::JsonReaderAttribute& element);
// "itemId" to "contactUri"; never the names nor isUnread.
void toJson(const GroupTimelineUpdateElement& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupTimelineUpdateElement& record) { return record.updateId(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupTimelineUpdateElement)

#endif
