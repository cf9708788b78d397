#include "pav/CallEvent.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using F = detail::Field<CallEvent::Fields>;
using D = CallEvent::Fields;
// Writing order; id first where equality compares.
const F st_fields[] = {
    F::nameField("callType", &D::callType, CallType::staticMetaObject, CallType::Unknown),
    F::numberField("duration", &D::duration),
    F::nameField("eventType", &D::eventType, CallEventType::staticMetaObject, CallEventType::Unknown),
    F::textField("id", &D::id),
    F::flagField("incoming", &D::incoming),
    F::textField("message", &D::message),
    F::textField("userUri", &D::userUri),
};

}  // namespace

bool CallEvent::operator==(const CallEvent& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(CallEvent& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const CallEvent& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
