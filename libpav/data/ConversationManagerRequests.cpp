// The chat requests of the conversation manager, one message each on the core's pipe.
#include "pav/ConversationManager.h"

#include "pav/JsonHelpers.h"
#include "pav/Log.h"
#include "pav/MessageStatus.h"
#include "pav/detail/RecordFields.h"

#include <QtCore/QRegularExpression>

namespace pav {

QSharedPointer<JsonWriter> ConversationManager::prv_request(const char* name) const {
    return QSharedPointer<JsonWriter>(new JsonWriter(QString::fromLatin1(name), QStringLiteral("pav")));
}

void ConversationManager::prv_send(const QSharedPointer<JsonWriter>& message) const {
    sendToPipe(*m_listMultiplexer, message);
}

void ConversationManager::sendTextMessage(const QStringList& to, const QString& text, bool broadcast) {
    const QSharedPointer<JsonWriter> message = prv_request("textMessage");
    message->addAttribute(QStringLiteral("text"), text);
    if (broadcast) message->addAttribute(QStringLiteral("broadcast"), true);
    writeJsonStringList(message, QStringLiteral("to"), to);
    m_textMessageLatency.start(LatencyDetector::textMessageThreshold);
    prv_send(message);
}

void ConversationManager::sendPing(const QStringList& to) {
    const QSharedPointer<JsonWriter> message = prv_request("pingMessage");
    writeJsonStringList(message, QStringLiteral("to"), to);
    prv_send(message);
}

void ConversationManager::resendTextMessage(const QString& conversationUri, const QString& id) {
    const QSharedPointer<JsonWriter> message = prv_request("resendTextMessage");
    message->addAttribute(QStringLiteral("conversationUri"), conversationUri);
    message->addAttribute(QStringLiteral("id"), id);
    prv_send(message);
}

void ConversationManager::sendTypingNotification(const QString& conversationUri, bool typing) {
    const QSharedPointer<JsonWriter> message = prv_request("typingNotification");
    message->addAttribute(QStringLiteral("conversationUri"), conversationUri);
    message->addAttribute(QStringLiteral("typing"), typing);
    prv_send(message);
}

void ConversationManager::inviteToConference(const QString& conversationUri, const QStringList& invitees) {
    const QSharedPointer<JsonWriter> message = prv_request("inviteToConference");
    message->addAttribute(QStringLiteral("conversationUri"), conversationUri);
    writeJsonStringList(message, QStringLiteral("invitees"), invitees);
    prv_send(message);
}

void ConversationManager::respondToConferenceInvitation(const QString& requestId, bool accept) {
    // The core reads the id as a JSON number; the UI holds it as text.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+$"));
    bool number = false;
    const int id = decimal.match(requestId).hasMatch() ? requestId.toInt(&number, 10) : 0;
    if (!number) {
        PAV_LOG(2) << "conferenceInvitationResponse not sent: the request id is no decimal number in range: "
                   << requestId;
        return;
    }
    const QSharedPointer<JsonWriter> message = prv_request("conferenceInvitationResponse");
    message->addAttribute(QStringLiteral("requestId"), id);
    message->addAttribute(QStringLiteral("response"), accept ? QStringLiteral("Accept") : QStringLiteral("Deny"));
    prv_send(message);
}

void ConversationManager::clearMessageHistory(const QStringList& conversationUris) {
    const QSharedPointer<JsonWriter> message = prv_request("clearMessageHistory");
    if (!conversationUris.isEmpty()) writeJsonStringList(message, QStringLiteral("conversationUris"), conversationUris);
    prv_send(message);
}

bool ConversationManager::markRead(const QString& conversationUri) {
    if (conversationsLoading()) return false;
    const MessageId mark(conversationUri, QString::number(conversation(conversationUri).lastMessage()));
    if (mark == m_lastMarkedRead) return true;
    const QSharedPointer<JsonWriter> message = prv_request("messageStatus");
    message->addAttribute(QStringLiteral("status"),
                          detail::enumName(MessageStatus::staticMetaObject, MessageStatus::Read));
    message->addAttribute(QStringLiteral("conversationUri"), mark.conv());
    message->addAttribute(QStringLiteral("id"), mark.id());
    prv_send(message);
    m_lastMarkedRead = mark;
    return true;
}

void ConversationManager::setSubject(const QString& conversationUri, const QString& subject) {
    const QSharedPointer<JsonWriter> message = prv_request("requestListChange");
    message->addAttribute(QStringLiteral("type"), m_conversations->type());
    if (const QSharedPointer<JsonWriter> elements = message->addChild(QStringLiteral("elements"), JsonWriter::Array))
        if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object)) {
            element->addAttribute(QStringLiteral("conversationUri"), conversationUri);
            element->addAttribute(QStringLiteral("subject"), subject);
        }
    prv_send(message);
}

void ConversationManager::removeConversation(const QString& conversationUri) {
    m_conversations->requestRemove(conversationUri);
}

}  // namespace pav
