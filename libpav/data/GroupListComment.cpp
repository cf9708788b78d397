#include "pav/GroupListComment.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupListComment::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("timestamp", &D::timestamp),
    F::textField("message", &D::message),
    F::textField("senderUri", &D::senderUri),
    F::textField("messageId", &D::messageId),
};

}  // namespace

bool GroupListComment::operator==(const GroupListComment& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupListComment& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupListComment& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
