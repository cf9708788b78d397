#include "pav/ChannelPostComment.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ChannelPostComment::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("id", &D::id),
    F::textField("postId", &D::postId),
    F::textField("content", &D::content),
    F::textField("userUri", &D::userUri),
    F::textField("displayName", &D::displayName),
    F::flagField("byOwner", &D::byOwner),
    F::decimalField("timePosted", &D::timePosted, F::Milliseconds),
    F::decimalField("timeUpdated", &D::timeUpdated, F::Milliseconds),
};

}  // namespace

bool ChannelPostComment::operator==(const ChannelPostComment& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ChannelPostComment& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ChannelPostComment& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
