// An item of a shared list ("groupListItem"), implicitly shared. Its due date: an empty text sets 0,
// an element without one keeps it.
#ifndef PAV_GROUPLISTITEM_H
#define PAV_GROUPLISTITEM_H

#include "iface/JsonReaderAttribute.h"
#include "iface/iEqual.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupListItemFields : QSharedData {
    QString itemId;
    QString category;
    QString creatorUri;
    QString lastEditorUri;
    QString completedByUri;
    QString lastEditorString;
    QString completedByString;
    QString status;
    QString creatorString;
    QString priority;
    QString assignedToContactUri;
    QString makeHighPriority;
    QString assignedToString;
    QString itemName;
    bool isUpdated = false;
    bool isDeleted = false;
    qint64 dueDate = 0;
    qint64 lastUpdated = 0;
};

class GroupListItem : public detail::SharedRecord<GroupListItemFields> {
public:
    using Fields = GroupListItemFields;

    const QString& itemId() const { return m_d->itemId; }
    const QString& category() const { return m_d->category; }
    const QString& creatorUri() const { return m_d->creatorUri; }
    const QString& lastEditorUri() const { return m_d->lastEditorUri; }
    const QString& completedByUri() const { return m_d->completedByUri; }
    const QString& lastEditorString() const { return m_d->lastEditorString; }
    const QString& completedByString() const { return m_d->completedByString; }
    const QString& status() const { return m_d->status; }
    const QString& creatorString() const { return m_d->creatorString; }
    const QString& priority() const { return m_d->priority; }
    const QString& assignedToContactUri() const { return m_d->assignedToContactUri; }
    const QString& makeHighPriority() const { return m_d->makeHighPriority; }
    const QString& assignedToString() const { return m_d->assignedToString; }
    const QString& itemName() const { return m_d->itemName; }
    bool isUpdated() const { return m_d->isUpdated; }
    bool isDeleted() const { return m_d->isDeleted; }
    qint64 dueDate() const { return m_d->dueDate; }
    qint64 lastUpdated() const { return m_d->lastUpdated; }
    // For the item sheets, which fill an item before creating or editing it.
    void setItemId(const QString& itemId) { m_d->itemId = itemId; }
    void setCategory(const QString& category) { m_d->category = category; }
    void setCreatorUri(const QString& creatorUri) { m_d->creatorUri = creatorUri; }
    void setLastEditorUri(const QString& lastEditorUri) { m_d->lastEditorUri = lastEditorUri; }
    void setCompletedByUri(const QString& completedByUri) { m_d->completedByUri = completedByUri; }
    void setLastEditorString(const QString& lastEditorString) { m_d->lastEditorString = lastEditorString; }
    void setCompletedByString(const QString& completedByString) { m_d->completedByString = completedByString; }
    void setStatus(const QString& status) { m_d->status = status; }
    void setCreatorString(const QString& creatorString) { m_d->creatorString = creatorString; }
    void setPriority(const QString& priority) { m_d->priority = priority; }
    void setAssignedToContactUri(const QString& assignedToContactUri) {
        m_d->assignedToContactUri = assignedToContactUri;
    }
    void setMakeHighPriority(const QString& makeHighPriority) { m_d->makeHighPriority = makeHighPriority; }
    void setAssignedToString(const QString& assignedToString) { m_d->assignedToString = assignedToString; }
    void setItemName(const QString& itemName) { m_d->itemName = itemName; }
    void setIsUpdated(bool isUpdated) { m_d->isUpdated = isUpdated; }
    void setIsDeleted(bool isDeleted) { m_d->isDeleted = isDeleted; }
    void setDueDate(qint64 dueDate) { m_d->dueDate = dueDate; }
    void setLastUpdated(qint64 lastUpdated) { m_d->lastUpdated = lastUpdated; }

    bool operator==(const GroupListItem& other) const;
    bool operator!=(const GroupListItem& other) const { return !(*this == other); }
};

void fromJson(GroupListItem& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupListItem& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupListItem& record) { return record.itemId(); }
// The hash of the item id: two versions of one item hash alike.
inline std::size_t hash_value(const GroupListItem& record) { return ::hash_value(record.itemId()); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupListItem)

#endif
