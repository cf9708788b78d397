#include "pav/GroupEvent.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupEvent::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::decimalField("end", &D::end),
    F::textField("uri", &D::uri),
    F::textField("parentUri", &D::parentUri, F::Never),
    F::decimalField("start", &D::start),
    F::flagField("allDayEvent", &D::allDayEvent),
    F::textField("location", &D::location, F::NotEmpty),
    F::flagField("recurring", &D::recurring),
    F::flagField("isUnread", &D::isUnread),
    F::textField("subject", &D::subject, F::NotEmpty),
    F::decimalField("recurrenceId", &D::recurrenceId, F::Decimal, F::Never),
};

}  // namespace

bool GroupEvent::operator==(const GroupEvent& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupEvent& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupEvent& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
