#include "pav/MessageJsonAdapter.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = Message::Fields;
using F = detail::Field<D>;

// Any text, even an empty one, counts: what is not a number gives 0.
void readTimestamp(D& data, const iface::JsonReaderAttribute& member) {
    QString text;
    if (member.read(text)) data.timestamp = detail::decimalValue(text);
}
void writeTimestamp(const D& data, JsonWriter& object) {
    object.addAttribute(QStringLiteral("timestamp"), QString::number(data.timestamp));
}
bool sameTimestamp(const D& a, const D& b) { return a.timestamp == b.timestamp; }

// The members every message has, in reading and writing order.
const F st_fields[] = {
    F::textField("id", &D::id),
    F::flagField("incoming", &D::incoming),
    F::textField("senderUri", &D::senderUri),
    F::textField("conv", &D::conv),
    F::customField("timestamp", readTimestamp, writeTimestamp, sameTimestamp),
    F::nameField("status", &D::status, MessageStatus::staticMetaObject, MessageStatus::NotSupported),
    F::nameField("type", &D::type, MessageType::staticMetaObject, MessageType::Text),
};

// The members that follow by type: the payload's, then the extra id's.
struct ByType {
    int type;
    const char* payload;
    const char* extra;
    QString D::*extraField;
};
const ByType st_byType[] = {
    {MessageType::Text, "message", nullptr, nullptr},
    {MessageType::Broadcast, "message", nullptr, nullptr},
    {MessageType::FileTransfer, "fileTransferId", nullptr, nullptr},
    {MessageType::PictureTransfer, "pictureTransferId", nullptr, nullptr},
    {MessageType::HighQualityPictureReq, "pictureTransferId", nullptr, nullptr},
    {MessageType::ConfIncomingInviteReq, "confInviteRequestId", nullptr, nullptr},
    {MessageType::Location, "locationId", nullptr, nullptr},
    {MessageType::CallEvent, "callEventId", nullptr, nullptr},
    {MessageType::TpaJoinInvitation, "message", "tpaJoinInvitationId", &D::tpaJoinInvitationId},
    {MessageType::ChannelInvitation, nullptr, "channelInvitationId", &D::channelInvitationId},
};

const ByType* byType(int type) {
    for (const ByType& row : st_byType)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace

QSharedPointer<JsonAdapter<Message, MessageId>> MessageJsonAdapter::create() {
    return QSharedPointer<JsonAdapter<Message, MessageId>>(new MessageJsonAdapter);
}

Message MessageJsonAdapter::fromJson(const iface::JsonReaderAttribute& element, const Message& base) const {
    Message record = base;
    D& data = record.editFields();
    detail::readFields(data, element, st_fields);
    if (const ByType* row = byType(data.type)) {
        const iface::JsonReaderNode object = element.toNode();
        if (row->payload) iface::JsonReaderAttribute(object, row->payload).read(data.payload);
        if (row->extra) iface::JsonReaderAttribute(object, row->extra).read(data.*row->extraField);
    }
    return record;
}

void MessageJsonAdapter::toJson(const Message& record, const Writer& array) const {
    const Writer object = array->addChild(QString(), JsonWriter::Object);
    if (!object) return;
    const D& data = record.fields();
    detail::writeFields(data, *object, st_fields);
    if (const ByType* row = byType(data.type)) {
        if (row->payload) object->addAttribute(QString::fromLatin1(row->payload), data.payload);
        if (row->extra) object->addAttribute(QString::fromLatin1(row->extra), data.*row->extraField);
    }
}

}  // namespace pav
