#include "pav/ConversationState.h"

namespace pav {

namespace {

// One text after the other, a line apart.
QString prv_joined(const QString& first, const QString& second) {
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return first + QLatin1Char('\n') + second;
}

}  // namespace

ConversationState::ConversationState(const QString& unsentText) : m_draft(unsentText) {}

QString ConversationState::unsentText() const { return prv_joined(m_givenBack, m_draft); }

void ConversationState::setUnsentText(const QString& unsentText) {
    m_draft = unsentText;
    m_givenBack.clear();
}

void ConversationState::giveBack(const QString& text) { m_givenBack = prv_joined(m_givenBack, text); }

bool ConversationState::operator==(const ConversationState& other) const {
    return m_draft == other.m_draft && m_givenBack == other.m_givenBack && m_notSent == other.m_notSent &&
           m_notSentPing == other.m_notSentPing && m_notSentKept == other.m_notSentKept;
}

}  // namespace pav
