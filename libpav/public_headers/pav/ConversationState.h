// What a chat keeps between visits to it: the text left unsent in its input field, and why the
// core did not send a text the user wrote ("StorageFull", "StorageError", "NotFound"; empty when
// there is nothing to tell) and whether it was a Ping, which gives no words back, until the chat's
// page has told the user.
#ifndef PAV_CONVERSATIONSTATE_H
#define PAV_CONVERSATIONSTATE_H

#include <QtCore/QString>

namespace pav {

class ConversationState {
public:
    ConversationState() = default;
    explicit ConversationState(const QString& unsentText);

    const QString& unsentText() const { return m_unsentText; }
    void setUnsentText(const QString& unsentText) { m_unsentText = unsentText; }
    const QString& notSent() const { return m_notSent; }
    void setNotSent(const QString& error) { m_notSent = error; }
    bool notSentPing() const { return m_notSentPing; }
    void setNotSentPing(bool ping) { m_notSentPing = ping; }

    bool operator==(const ConversationState& other) const;
    bool operator!=(const ConversationState& other) const { return !(*this == other); }

private:
    QString m_unsentText;
    QString m_notSent;
    bool m_notSentPing = false;
};

}  // namespace pav

#endif
