#include "pav/ChannelUnsubscribeError.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ChannelUnsubscribeError::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::nameField("error", &D::error, UnsubscribeError::staticMetaObject, UnsubscribeError::Unknown),
    F::textField("cookie", &D::cookie),
};

}  // namespace

bool ChannelUnsubscribeError::operator==(const ChannelUnsubscribeError& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ChannelUnsubscribeError& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ChannelUnsubscribeError& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
