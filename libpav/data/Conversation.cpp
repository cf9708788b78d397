#include "pav/Conversation.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = Conversation::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("invitor", &D::invitor),
    F::textField("subject", &D::subject),
    F::textField("conversationUri", &D::conversationUri),
    F::flagField("isConference", &D::isConference),
    F::flagField("isChannel", &D::isChannel),
    F::flagField("isChannelOwner", &D::isChannelOwner),
    F::textField("channelUri", &D::channelUri),
    F::textField("ownerUri", &D::ownerUri),
    F::listField("participants", &D::participants),
    F::listField("initialParticipants", &D::initialParticipants),
    F::flagField("visible", &D::visible),
    F::decimalField("numMessages", &D::numMessages, F::NumberText),
    F::decimalField("lastMessage", &D::lastMessage, F::NumberText),
    F::decimalField("messageTimestamp", &D::messageTimestamp, F::NumberText),
};

}  // namespace

Conversation::Conversation(const QString& conversationUri, const QString& ownerUri, const QString& subject,
                           bool isConference, const QStringList& participants) {
    m_d->conversationUri = conversationUri;
    m_d->ownerUri = ownerUri;
    m_d->subject = subject;
    m_d->isConference = isConference;
    m_d->participants = participants;
}

QString Conversation::firstParticipantOtherThan(const QString& text) const {
    for (const QString& participant : m_d->participants)
        if (participant != text) return participant;
    return QString();
}

bool Conversation::operator==(const Conversation& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(Conversation& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const Conversation& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
