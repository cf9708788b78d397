#include "pav/GroupTimelineUpdateElement.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupTimelineUpdateElement::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("itemId", &D::itemId),
    F::textField("calendarAppointmentUri", &D::calendarAppointmentUri),
    F::decimalField("timestamp", &D::timestamp),
    F::textField("messageId", &D::messageId),
    F::textField("groupListUri", &D::groupListUri),
    F::textField("updateId", &D::updateId),
    F::textField("pictureUri", &D::pictureUri),
    F::textField("updateType", &D::updateType),
    F::textField("contactUri", &D::contactUri),
    F::flagField("isUnread", &D::isUnread, F::Never),
    F::textField("name", &D::name, F::Never),
    F::textField("itemName", &D::itemName, F::Never),
    F::textField("contactName", &D::contactName, F::Never),
};

}  // namespace

const QString GroupTimelineUpdateElement::SomebodyNewJoinsTheGroup = QStringLiteral("SomebodyNewJoinsTheGroup");
const QString GroupTimelineUpdateElement::PicturePost = QStringLiteral("PicturePost");
const QString GroupTimelineUpdateElement::PictureCommentPost = QStringLiteral("PictureCommentPost");
const QString GroupTimelineUpdateElement::PictureCaptionChange = QStringLiteral("PictureCaptionChange");
const QString GroupTimelineUpdateElement::ListItemNew = QStringLiteral("ListItemNew");
const QString GroupTimelineUpdateElement::ListItemChange = QStringLiteral("ListItemChange");
const QString GroupTimelineUpdateElement::ListItemDeleted = QStringLiteral("ListItemDeleted");
const QString GroupTimelineUpdateElement::ListItemCompleted = QStringLiteral("ListItemCompleted");
const QString GroupTimelineUpdateElement::ListCommentPost = QStringLiteral("ListCommentPost");
const QString GroupTimelineUpdateElement::CalendarEventNew = QStringLiteral("CalendarEventNew");
const QString GroupTimelineUpdateElement::CalendarEventChange = QStringLiteral("CalendarEventChange");

bool GroupTimelineUpdateElement::operator==(const GroupTimelineUpdateElement& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupTimelineUpdateElement& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupTimelineUpdateElement& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
