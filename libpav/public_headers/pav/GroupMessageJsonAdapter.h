// The adapter of a group chat's list "groupMessage": every message is a text message keyed by its
// "messageId", without a conversation part; its status is the element's "status" when it has one
// (own messages: "Sent" or "Delivered"), else the base record's.
#ifndef PAV_GROUPMESSAGEJSONADAPTER_H
#define PAV_GROUPMESSAGEJSONADAPTER_H

#include "pav/JsonAdapter.h"
#include "pav/Message.h"

namespace pav {

class GroupMessageJsonAdapter : public JsonAdapter<Message, QString> {
public:
    // "messageId", "incoming", "senderUri", "message", "timestamp" (signed decimal text) and
    // "status" (a status name), each when present with its JSON kind.
    Message fromJson(const iface::JsonReaderAttribute& element, const Message& base) const override;
    // "messageId", "incoming", "senderUri", "message", "timestamp"; "status" unless NotSupported.
    void toJson(const Message& message, const Writer& array) const override;
    QString key(const Message& message) const override { return message.id(); }
    QString keyFromJson(const iface::JsonReaderAttribute& element) const override;
    void writeKey(const QString& key, const Writer& object) const override;
};

}  // namespace pav

#endif
