// The chat requests of the conversation manager, one message each on the core's pipe.
#include "pav/ConversationManager.h"

#include "pav/JsonHelpers.h"
#include "pav/Log.h"
#include "pav/MessageStatus.h"
#include "pav/detail/RecordFields.h"

#include <QtCore/QRegularExpression>

namespace pav {

void ConversationManager::sendTextMessage(const QStringList& to, const QString& text, bool broadcast,
                                          BroadcastAnswered answered) {
    const QSharedPointer<JsonWriter> message = Requests::make("textMessage");
    message->addAttribute(QStringLiteral("text"), text);
    if (broadcast) message->addAttribute(QStringLiteral("broadcast"), true);
    writeJsonStringList(message, QStringLiteral("to"), to);
    if (broadcast && answered) {
        const QString cookie = QStringLiteral("broadcast-") + QString::number(++m_nextBroadcast);
        message->addAttribute(QStringLiteral("cookie"), cookie);
        m_broadcasts.insert(cookie, std::move(answered));
    }
    m_textMessageLatency.start(LatencyDetector::textMessageThreshold);
    m_requests.sendKept(message);
}

void ConversationManager::sendPing(const QStringList& to) {
    const QSharedPointer<JsonWriter> message = Requests::make("pingMessage");
    writeJsonStringList(message, QStringLiteral("to"), to);
    m_requests.sendKept(message);
}

void ConversationManager::resendTextMessage(const QString& conversationUri, const QString& id) {
    const QSharedPointer<JsonWriter> message = Requests::make("resendTextMessage");
    message->addAttribute(QStringLiteral("conversationUri"), conversationUri);
    message->addAttribute(QStringLiteral("id"), id);
    m_requests.send(message);
}

void ConversationManager::sendTypingNotification(const QString& conversationUri, bool typing) {
    const QSharedPointer<JsonWriter> message = Requests::make("typingNotification");
    message->addAttribute(QStringLiteral("conversationUri"), conversationUri);
    message->addAttribute(QStringLiteral("typing"), typing);
    m_requests.send(message);
}

void ConversationManager::inviteToConference(const QString& conversationUri, const QStringList& invitees) {
    const QSharedPointer<JsonWriter> message = Requests::make("inviteToConference");
    message->addAttribute(QStringLiteral("conversationUri"), conversationUri);
    writeJsonStringList(message, QStringLiteral("invitees"), invitees);
    m_requests.send(message);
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
    const QSharedPointer<JsonWriter> message = Requests::make("conferenceInvitationResponse");
    message->addAttribute(QStringLiteral("requestId"), id);
    message->addAttribute(QStringLiteral("response"), accept ? QStringLiteral("Accept") : QStringLiteral("Deny"));
    m_requests.send(message);
}

void ConversationManager::clearMessageHistory(const QStringList& conversationUris) {
    const QSharedPointer<JsonWriter> message = Requests::make("clearMessageHistory");
    if (!conversationUris.isEmpty()) writeJsonStringList(message, QStringLiteral("conversationUris"), conversationUris);
    m_requests.send(message);
}

bool ConversationManager::markRead(const QString& conversationUri) {
    if (conversationsLoading()) return false;
    const MessageId mark(conversationUri, QString::number(conversation(conversationUri).lastMessage()));
    if (mark == m_lastMarkedRead) return true;
    const QSharedPointer<JsonWriter> message = Requests::make("messageStatus");
    message->addAttribute(QStringLiteral("status"),
                          detail::enumName(MessageStatus::staticMetaObject, MessageStatus::Read));
    message->addAttribute(QStringLiteral("conversationUri"), mark.conv());
    message->addAttribute(QStringLiteral("id"), mark.id());
    // Pav's own: the chat was seen, nothing the user pressed.
    m_requests.sendOwn(message);
    m_lastMarkedRead = mark;
    return true;
}

void ConversationManager::setSubject(const QString& conversationUri, const QString& subject) {
    const QSharedPointer<JsonWriter> message = Requests::make("requestListChange");
    message->addAttribute(QStringLiteral("type"), m_conversations->type());
    if (const QSharedPointer<JsonWriter> elements = message->addChild(QStringLiteral("elements"), JsonWriter::Array))
        if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object)) {
            element->addAttribute(QStringLiteral("conversationUri"), conversationUri);
            element->addAttribute(QStringLiteral("subject"), subject);
        }
    m_requests.send(message);
}

void ConversationManager::removeConversation(const QString& conversationUri, std::function<void()> done) {
    const bool listed = m_conversations->indexOfKey(conversationUri) >= 0;
    m_conversations->requestRemove(conversationUri);
    if (!done) return;
    if (!listed) {
        done();
        return;
    }
    m_removals.insert(conversationUri, std::move(done));
}

void ConversationManager::prv_settleRemovals() {
    for (auto it = m_removals.begin(); it != m_removals.end();) {
        if (m_conversations->indexOfKey(it.key()) >= 0) {
            ++it;
            continue;
        }
        const std::function<void()> done = it.value();
        it = m_removals.erase(it);
        done();
    }
}

}  // namespace pav
