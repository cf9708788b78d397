// One of the user's groups (the groups service's list "group"), implicitly shared.
#ifndef PAV_GROUP_H
#define PAV_GROUP_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupFields : QSharedData {
    bool isListsUpdated = false;
    bool canRequestAdminByPassword = false;
    QString description;
    bool isMembersUpated = false;
    QString uri;
    bool isGroupUpdated = false;
    bool isAdmin = false;
    bool ignoreUpdatesForThisGroup = false;
    bool allowNonAdminToInvite = true;
    bool showThisGroupsChatMessagesInTheMessageApp = true;
    bool isCalendarUpdated = false;
    // A picture file chosen as the icon; wins over icon when not empty.
    QString customIcon;
    // The key of a built-in icon.
    QString icon = QStringLiteral("0");
    bool isChatsUpdated = false;
    bool isPicturesUpdated = false;
    QString name;
};

class Group : public detail::SharedRecord<GroupFields> {
public:
    using Fields = GroupFields;

    bool isListsUpdated() const { return m_d->isListsUpdated; }
    bool canRequestAdminByPassword() const { return m_d->canRequestAdminByPassword; }
    const QString& description() const { return m_d->description; }
    bool isMembersUpated() const { return m_d->isMembersUpated; }
    const QString& uri() const { return m_d->uri; }
    bool isGroupUpdated() const { return m_d->isGroupUpdated; }
    bool isAdmin() const { return m_d->isAdmin; }
    bool ignoreUpdatesForThisGroup() const { return m_d->ignoreUpdatesForThisGroup; }
    bool allowNonAdminToInvite() const { return m_d->allowNonAdminToInvite; }
    bool showThisGroupsChatMessagesInTheMessageApp() const { return m_d->showThisGroupsChatMessagesInTheMessageApp; }
    bool isCalendarUpdated() const { return m_d->isCalendarUpdated; }
    const QString& customIcon() const { return m_d->customIcon; }
    const QString& icon() const { return m_d->icon; }
    bool isChatsUpdated() const { return m_d->isChatsUpdated; }
    bool isPicturesUpdated() const { return m_d->isPicturesUpdated; }
    const QString& name() const { return m_d->name; }

    // What pages change on a copy before handing it to the group manager.
    Group& setDescription(const QString& description);
    Group& setIcon(const QString& icon);
    Group& setCustomIcon(const QString& customIcon);
    Group& setAllowNonAdminToInvite(bool allow);
    Group& setShowThisGroupsChatMessagesInTheMessageApp(bool show);

    bool operator==(const Group& other) const;
    bool operator!=(const Group& other) const { return !(*this == other); }
};

// Each member present with its JSON kind; the others keep their fields.
void fromJson(Group& record, const iface::JsonReaderAttribute& element);
// "description", "name", "isAdmin", "allowNonAdminToInvite", "icon", "customIcon", the five update
// marks, "canRequestAdminByPassword", then "uri" when not empty.
void toJson(const Group& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const Group& record) { return record.uri(); }
// One element of a change request: "name" always; the members that differ and then "uri" when any
// does (an icon also when the new record has no custom icon).
void changesToJson(const Group& current, const Group& changed, JsonWriter& object);

}  // namespace pav

Q_DECLARE_METATYPE(pav::Group)

#endif
