#include "pav/ConversationState.h"

namespace pav {

ConversationState::ConversationState(const QString& unsentText) : m_unsentText(unsentText) {}

bool ConversationState::operator==(const ConversationState& other) const {
    return m_unsentText == other.m_unsentText && m_notSent == other.m_notSent && m_notSentPing == other.m_notSentPing;
}

}  // namespace pav
