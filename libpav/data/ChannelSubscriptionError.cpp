#include "pav/ChannelSubscriptionError.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ChannelSubscriptionError::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::nameField("error", &D::error, SubscriptionError::staticMetaObject, SubscriptionError::Unknown),
    F::textField("cookie", &D::cookie),
};

}  // namespace

bool ChannelSubscriptionError::operator==(const ChannelSubscriptionError& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ChannelSubscriptionError& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ChannelSubscriptionError& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
