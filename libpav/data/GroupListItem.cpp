#include "pav/GroupListItem.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupListItem::Fields;
using F = detail::Field<D>;

// An element without the due date as text clears it, as an empty text does.
F dueDateField() {
    F f = F::decimalField("dueDate", &D::dueDate, F::DecimalText, F::Never);
    f.absentIsZero = true;
    return f;
}

const F st_fields[] = {
    F::textField("itemName", &D::itemName),
    F::textField("assignedToString", &D::assignedToString),
    F::textField("priority", &D::priority),
    F::textField("assignedToContactUri", &D::assignedToContactUri),
    F::textField("category", &D::category),
    F::textField("status", &D::status),
    F::flagField("isDeleted", &D::isDeleted),
    F::textField("itemId", &D::itemId, F::Never),
    F::textField("creatorUri", &D::creatorUri, F::Never),
    F::textField("lastEditorUri", &D::lastEditorUri, F::Never),
    F::textField("completedByUri", &D::completedByUri, F::Never),
    F::textField("lastEditorString", &D::lastEditorString, F::Never),
    F::textField("completedByString", &D::completedByString, F::Never),
    F::textField("creatorString", &D::creatorString, F::Never),
    F::textField("makeHighPriority", &D::makeHighPriority, F::Never),
    F::flagField("isUpdated", &D::isUpdated, F::Never),
    dueDateField(),
    F::decimalField("lastUpdated", &D::lastUpdated, F::Decimal, F::Never),
};

}  // namespace

bool GroupListItem::operator==(const GroupListItem& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupListItem& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupListItem& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
