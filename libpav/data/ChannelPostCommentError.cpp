#include "pav/ChannelPostCommentError.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ChannelPostCommentError::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::nameField("error", &D::error, PostCommentError::staticMetaObject, PostCommentError::Unknown),
    F::textField("cookie", &D::cookie),
};

}  // namespace

bool ChannelPostCommentError::operator==(const ChannelPostCommentError& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ChannelPostCommentError& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ChannelPostCommentError& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
