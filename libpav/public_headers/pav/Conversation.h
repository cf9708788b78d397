// A chat of the list "conversation" (one-to-one, conference or channel chat), implicitly shared.
// Its three numbers travel as decimal text; only a text that is a number changes them.
#ifndef PAV_CONVERSATION_H
#define PAV_CONVERSATION_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pav {

struct ConversationFields : QSharedData {
    QString conversationUri;
    QString ownerUri;
    QString subject;
    bool isConference = false;
    bool visible = false;
    QString invitor;
    QStringList participants;
    QStringList initialParticipants;
    qint64 numMessages = 0;
    qint64 lastMessage = 0;
    qint64 messageTimestamp = 0;
    bool isChannel = false;
    bool isChannelOwner = false;
    QString channelUri;
};

class Conversation : public detail::SharedRecord<ConversationFields> {
public:
    using Fields = ConversationFields;

    Conversation() = default;
    Conversation(const QString& conversationUri, const QString& ownerUri, const QString& subject, bool isConference,
                 const QStringList& participants);

    // The first participant that is not text; empty when there is none.
    QString firstParticipantOtherThan(const QString& text) const;

    const QString& conversationUri() const { return m_d->conversationUri; }
    Conversation& setConversationUri(const QString& conversationUri) {
        m_d->conversationUri = conversationUri;
        return *this;
    }
    const QString& ownerUri() const { return m_d->ownerUri; }
    Conversation& setOwnerUri(const QString& ownerUri) {
        m_d->ownerUri = ownerUri;
        return *this;
    }
    const QString& subject() const { return m_d->subject; }
    Conversation& setSubject(const QString& subject) {
        m_d->subject = subject;
        return *this;
    }
    bool isConference() const { return m_d->isConference; }
    Conversation& setIsConference(bool isConference) {
        m_d->isConference = isConference;
        return *this;
    }
    bool visible() const { return m_d->visible; }
    Conversation& setVisible(bool visible) {
        m_d->visible = visible;
        return *this;
    }
    const QString& invitor() const { return m_d->invitor; }
    const QStringList& participants() const { return m_d->participants; }
    Conversation& setParticipants(const QStringList& participants) {
        m_d->participants = participants;
        return *this;
    }
    const QStringList& initialParticipants() const { return m_d->initialParticipants; }
    qint64 numMessages() const { return m_d->numMessages; }
    qint64 lastMessage() const { return m_d->lastMessage; }
    qint64 messageTimestamp() const { return m_d->messageTimestamp; }
    Conversation& setMessageTimestamp(qint64 messageTimestamp) {
        m_d->messageTimestamp = messageTimestamp;
        return *this;
    }
    bool isChannel() const { return m_d->isChannel; }
    Conversation& setIsChannel(bool isChannel) {
        m_d->isChannel = isChannel;
        return *this;
    }
    bool isChannelOwner() const { return m_d->isChannelOwner; }
    const QString& channelUri() const { return m_d->channelUri; }

    bool operator==(const Conversation& other) const;
    bool operator!=(const Conversation& other) const { return !(*this == other); }
};

void fromJson(Conversation& record, const iface::JsonReaderAttribute& element);
void toJson(const Conversation& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const Conversation& record) { return record.conversationUri(); }

}  // namespace pav

#endif
