// What a chat keeps between visits to it: the text left unsent in its input field (its draft), the
// words of texts the core refused that no field shows yet, and why the core did not send a text
// the user wrote ("StorageFull", "StorageError", "NotFound"; "Cut" when only its first characters
// went, as many as notSentKept; empty when there is nothing to tell) and whether it was a Ping,
// which gives no words back, until the chat's page has told the user.
#ifndef PAV_CONVERSATIONSTATE_H
#define PAV_CONVERSATIONSTATE_H

#include <QtCore/QString>

namespace pav {

class ConversationState {
public:
    ConversationState() = default;
    explicit ConversationState(const QString& unsentText);

    // What the chat's field is to show: the words given back, then the draft.
    QString unsentText() const;
    // The whole of it: nothing is left to give back.
    void setUnsentText(const QString& unsentText);
    // What the field held as it last committed its text; words given back meanwhile stay before it.
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft) { m_draft = draft; }
    // A refused text's words, after those given back before it.
    void giveBack(const QString& text);
    const QString& notSent() const { return m_notSent; }
    void setNotSent(const QString& error) { m_notSent = error; }
    bool notSentPing() const { return m_notSentPing; }
    void setNotSentPing(bool ping) { m_notSentPing = ping; }
    int notSentKept() const { return m_notSentKept; }
    void setNotSentKept(int kept) { m_notSentKept = kept; }

    bool operator==(const ConversationState& other) const;
    bool operator!=(const ConversationState& other) const { return !(*this == other); }

private:
    QString m_draft;
    QString m_givenBack;
    QString m_notSent;
    bool m_notSentPing = false;
    int m_notSentKept = 0;
};

}  // namespace pav

#endif
