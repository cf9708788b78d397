#include "pav/StatusType.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = StatusType::Fields;
using F = detail::Field<D>;
const F st_fields[] = {F::numberField("id", &D::id), F::textField("status", &D::status),
                       F::flagField("showBusy", &D::showBusy), F::flagField("readOnly", &D::readOnly)};

}  // namespace

StatusType::StatusType(int id, bool showBusy, bool readOnly, const QString& status) {
    D& d = editFields();
    d.id = id;
    d.showBusy = showBusy;
    d.readOnly = readOnly;
    d.status = status;
}

void StatusType::readJson(const iface::JsonReaderAttribute& element) {
    detail::readFields(editFields(), element, st_fields);
}

void StatusType::writeJson(JsonWriter& object) const { detail::writeFields(fields(), object, st_fields); }

bool StatusType::operator==(const StatusType& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

}  // namespace pav
