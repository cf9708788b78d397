// What a chat keeps between visits to it: the text left unsent in its input field.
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

    bool operator==(const ConversationState& other) const;
    bool operator!=(const ConversationState& other) const { return !(*this == other); }

private:
    QString m_unsentText;
};

}  // namespace pav

#endif
