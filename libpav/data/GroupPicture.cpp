#include "pav/GroupPicture.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupPicture::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("picturePathThumbnail", &D::picturePathThumbnail),
    F::textField("timestamp", &D::timestamp),
    F::flagField("favorite", &D::favorite),
    F::textField("uri", &D::uri),
    F::textField("picturePathFullsize", &D::picturePathFullsize, F::NotEmpty),
    F::textField("caption", &D::caption),
    F::textField("groupContactUri", &D::groupContactUri),
    F::flagField("isPictureCommentsUpdated", &D::isPictureCommentsUpdated, F::Never),
    F::flagField("isPictureUpdated", &D::isPictureUpdated, F::Never),
    F::textField("lastCommentTimestamp", &D::lastCommentTimestamp, F::Never),
};

}  // namespace

bool GroupPicture::operator==(const GroupPicture& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupPicture& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupPicture& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
