#include "pav/GroupRestoreStatus.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupRestoreStatus::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("groupName", &D::groupName),
    F::textField("state", &D::state),
    F::textField("restoreStatusId", &D::restoreStatusId),
};

}  // namespace

bool GroupRestoreStatus::operator==(const GroupRestoreStatus& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupRestoreStatus& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupRestoreStatus& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
