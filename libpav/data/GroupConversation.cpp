#include "pav/GroupConversation.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupConversation::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("name", &D::name),
    F::textField("uri", &D::uri, F::LowerCase),
    F::flagField("generalDiscussion", &D::generalDiscussion),
    F::flagField("canDelete", &D::canDelete),
    F::textField("keepMessagesFor", &D::keepMessagesFor),
    F::flagField("isUpdated", &D::isUpdated),
    F::textField("latestMessage", &D::latestMessage, F::Never),
    F::textField("groupUri", &D::groupUri, F::Never),
    F::decimalField("latestTimestamp", &D::latestTimestamp, F::DecimalText, F::Never),
    F::decimalField("numMessages", &D::numMessages, F::DecimalText, F::Never),
    F::listField("groupConversationStartedTyping", &D::groupConversationStartedTyping, F::Never),
};

}  // namespace

bool GroupConversation::operator==(const GroupConversation& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupConversation& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupConversation& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
