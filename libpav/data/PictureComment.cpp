#include "pav/PictureComment.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = PictureComment::Fields;
using F = detail::Field<D>;
const F st_texts[] = {F::textField("message", &D::message), F::textField("commentType", &D::commentType),
                      F::textField("senderUri", &D::senderUri)};
const F st_timestamp[] = {F::decimalField("timestamp", &D::timestamp)};
const F st_key[] = {F::textField("messageId", &D::messageId)};

}  // namespace

void PictureComment::readJson(const iface::JsonReaderAttribute& element) {
    D& data = editFields();
    detail::readFields(data, element, st_timestamp);
    detail::readFields(data, element, st_texts);
    detail::readFields(data, element, st_key);
}

void PictureComment::writeJson(JsonWriter& object) const {
    detail::writeFields(fields(), object, st_texts);
    if (!m_d->messageId.isEmpty()) detail::writeFields(fields(), object, st_key);
}

bool PictureComment::operator==(const PictureComment& other) const {
    return sharesData(other) ||
           (detail::fieldsEqual(*m_d, *other.m_d, st_timestamp) && detail::fieldsEqual(*m_d, *other.m_d, st_texts) &&
            detail::fieldsEqual(*m_d, *other.m_d, st_key));
}

}  // namespace pav
