#include "pav/PendingChannelPost.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = PendingChannelPost::Fields;
using F = detail::Field<D>;

// Milliseconds in, seconds out.
void readTimestamp(D& data, const iface::JsonReaderAttribute& member) {
    QString text;
    if (member.read(text) && !text.isEmpty()) data.timestamp = detail::decimalValue(text) / 1000;
}
void writeTimestamp(const D& data, JsonWriter& object) {
    object.addAttribute(QStringLiteral("timestamp"), QString::number(data.timestamp));
}
bool sameTimestamp(const D& a, const D& b) { return a.timestamp == b.timestamp; }

// An empty name keeps the reason; any other name that is no key gives NotSet.
void readReason(D& data, const iface::JsonReaderAttribute& member) {
    QString text;
    if (member.read(text) && !text.isEmpty())
        data.failureReason = detail::enumValue(PostError::staticMetaObject, text, PostError::NotSet);
}
void writeReason(const D& data, JsonWriter& object) {
    object.addAttribute(QStringLiteral("failureReason"),
                        detail::enumName(PostError::staticMetaObject, data.failureReason));
}
bool sameReason(const D& a, const D& b) { return a.failureReason == b.failureReason; }

const F st_fields[] = {
    F::textField("id", &D::id),
    F::textField("channelUri", &D::channelUri),
    F::textField("externalId", &D::externalId),
    F::textField("title", &D::title),
    F::textField("content", &D::content),
    F::textField("imagePath", &D::imagePath),
    F::customField("timestamp", readTimestamp, writeTimestamp, sameTimestamp),
    F::customField("failureReason", readReason, writeReason, sameReason),
};

}  // namespace

PendingChannelPost::PendingChannelPost(const QString& id, const QString& externalId, const QString& channelUri,
                                       const QString& title, const QString& content, const QString& imagePath,
                                       qint64 timestamp, PostError::Type failureReason) {
    m_d->id = id;
    m_d->externalId = externalId;
    m_d->channelUri = channelUri;
    m_d->title = title;
    m_d->content = content;
    m_d->imagePath = imagePath;
    m_d->timestamp = timestamp;
    m_d->failureReason = failureReason;
}

bool PendingChannelPost::operator==(const PendingChannelPost& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(PendingChannelPost& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const PendingChannelPost& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
