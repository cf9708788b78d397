// A chat as text, for the clipboard and the e-mail composer: one "name: text" line for each of the
// last 401 messages (a file or a picture named, with how its transfer went), the e-mail subject
// after the participants and the date, and the composer's invocation. The text holds peer messages: it is handed on,
// never logged. UI thread only.
#ifndef PAVUI_CHATHISTORY_H
#define PAVUI_CHATHISTORY_H

#include "pav/ConversationManager.h"

#include <QtCore/QLocale>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <map>

namespace pav {
class Conversation;
class ContactManager;
class PAVServices;
}  // namespace pav

namespace pavui {

class ChatHistory {
public:
    static constexpr int st_maxLines = 401;

    ChatHistory(QSharedPointer<pav::PAVServices> services, const QString& conversationUri);

    // Fills out and answers false once every message to write, every sender and every transfer
    // written is known; true (out untouched) while something is still loading. The messages read
    // are held until the history goes, so that a long chat loads whole. Tracked reads: a run-until-true condition runs
    // again when they change. A message the core no longer has is left out.
    bool build(QString& out);
    // "Chat with ..." after the first two participants' names and the date of the last message;
    // empty without participants.
    static QString emailSubject(const pav::Conversation& conversation, pav::ContactManager& contacts,
                                const QLocale& locale);
    // Whether the device has a valid default e-mail account.
    // Opens the e-mail composer with the subject and body; false, invoking nothing, when the data
    // cannot be encoded.
    static bool compose(const QString& subject, const QString& body);

private:
    using Held = pav::ConversationManager::MessageStore::Loader::Value;

    QSharedPointer<pav::PAVServices> m_services;
    QString m_conversationUri;
    std::map<qint64, Held> m_held;
};

}  // namespace pavui

#endif
