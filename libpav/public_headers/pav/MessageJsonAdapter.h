// The adapter of the core's list "message", keyed by conversation and message number. Status and
// type travel by name, the timestamp as decimal text, the payload under the member of its type.
#ifndef PAV_MESSAGEJSONADAPTER_H
#define PAV_MESSAGEJSONADAPTER_H

#include "pav/JsonAdapter.h"
#include "pav/Message.h"
#include "pav/MessageId.h"

namespace pav {

class MessageJsonAdapter : public JsonAdapter<Message, MessageId> {
public:
    static QSharedPointer<JsonAdapter<Message, MessageId>> create();

    Message fromJson(const iface::JsonReaderAttribute& element, const Message& base) const override;
    void toJson(const Message& record, const Writer& array) const override;
    MessageId key(const Message& record) const override { return record.messageId(); }
    MessageId keyFromJson(const iface::JsonReaderAttribute& element) const override {
        return MessageId::fromJson(element);
    }
    void writeKey(const MessageId& key, const Writer& object) const override { key.toJson(object); }
};

}  // namespace pav

#endif
