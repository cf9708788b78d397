#include "pav/Group.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = Group::Fields;
using F = detail::Field<D>;

// In the order of the written object; the last three are never written.
const F st_fields[] = {
    F::textField("description", &D::description),
    F::textField("name", &D::name),
    F::flagField("isAdmin", &D::isAdmin),
    F::flagField("allowNonAdminToInvite", &D::allowNonAdminToInvite),
    F::textField("icon", &D::icon),
    F::textField("customIcon", &D::customIcon),
    F::flagField("isGroupUpdated", &D::isGroupUpdated),
    F::flagField("isChatsUpdated", &D::isChatsUpdated),
    F::flagField("isListsUpdated", &D::isListsUpdated),
    F::flagField("isPicturesUpdated", &D::isPicturesUpdated),
    F::flagField("isCalendarUpdated", &D::isCalendarUpdated),
    F::flagField("canRequestAdminByPassword", &D::canRequestAdminByPassword),
    F::textField("uri", &D::uri, F::NotEmpty),
    F::flagField("isMembersUpated", &D::isMembersUpated, F::Never),
    F::flagField("ignoreUpdatesForThisGroup", &D::ignoreUpdatesForThisGroup, F::Never),
    F::flagField("showThisGroupsChatMessagesInTheMessageApp", &D::showThisGroupsChatMessagesInTheMessageApp, F::Never),
};

// The members a change element may carry, in its order; "icon" has its own rule.
const F st_changeable[] = {
    F::flagField("canRequestAdminByPassword", &D::canRequestAdminByPassword),
    F::textField("description", &D::description),
    F::textField("icon", &D::icon),
    F::textField("customIcon", &D::customIcon),
    F::flagField("allowNonAdminToInvite", &D::allowNonAdminToInvite),
    F::flagField("showThisGroupsChatMessagesInTheMessageApp", &D::showThisGroupsChatMessagesInTheMessageApp),
};

}  // namespace

Group& Group::setDescription(const QString& description) {
    m_d->description = description;
    return *this;
}

Group& Group::setIcon(const QString& icon) {
    m_d->icon = icon;
    return *this;
}

Group& Group::setCustomIcon(const QString& customIcon) {
    m_d->customIcon = customIcon;
    return *this;
}

Group& Group::setAllowNonAdminToInvite(bool allow) {
    m_d->allowNonAdminToInvite = allow;
    return *this;
}

Group& Group::setShowThisGroupsChatMessagesInTheMessageApp(bool show) {
    m_d->showThisGroupsChatMessagesInTheMessageApp = show;
    return *this;
}

bool Group::operator==(const Group& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(Group& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const Group& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

void changesToJson(const Group& current, const Group& changed, JsonWriter& object) {
    const D& before = current.fields();
    const D& after = changed.fields();
    object.addAttribute(QStringLiteral("name"), after.name);
    bool wrote = false;
    for (const F& field : st_changeable) {
        const bool iconWithoutCustom = field.text == &D::icon && after.customIcon.isEmpty();
        if (detail::fieldEqual(before, after, field) && !iconWithoutCustom) continue;
        detail::writeField(after, object, field);
        wrote = true;
    }
    if (wrote) object.addAttribute(QStringLiteral("uri"), after.uri);
}

}  // namespace pav
