#include "platform/rillwork/tokenentry/TokenEntry.h"

namespace wm::extensions::rillwork::tokenentry {

void TokenEntryEvent::setReplyTokens(QList<TokenData*> const& tokens, bool finished) {
    qDeleteAll(m_tokens);
    m_tokens = tokens;
    for (TokenData* token : m_tokens) token->setParent(this);
    m_finished = finished;
}

AbstractTokenHandler::AbstractTokenHandler(TokenEntry* entry) : QObject(entry) {}

TokenEntry::~TokenEntry() = default;

void TokenEntry::addToken(TokenData* token) {
    if (!token || m_tokens.contains(token)) return;
    token->setParent(this);
    m_tokens.append(token);
    emit tokenAdded(token);
}

void TokenEntry::removeToken(TokenData* token) {
    if (!m_tokens.removeOne(token)) return;
    emit tokenRemoved(token);
    delete token;
}

void TokenEntry::removeAllTokens() {
    while (!m_tokens.isEmpty()) removeToken(m_tokens.last());
}

QList<TokenData*> TokenEntry::completions() const {
    return m_completion ? m_completion->replyTokens() : QList<TokenData*>();
}

QList<TokenData*> TokenEntry::typeQuery(QString const& text) {
    delete m_completion;
    m_completion = nullptr;
    m_query = text;
    m_completion = new TokenEntryEvent(text, this);
    if (m_handler) m_handler->provideCompletions(m_completion);
    emit queryChanged(m_query);
    return completions();
}

bool TokenEntry::pick(int index) {
    if (!m_completion || index < 0 || index >= m_completion->replyTokens().size()) return false;
    TokenData* token = m_completion->replyTokens()[index];
    if (m_handler) m_handler->tokenSelected(token, m_completion);
    addToken(token);
    prv_endQuery();
    return true;
}

bool TokenEntry::pick(TokenData* completion) {
    int const index = completions().indexOf(completion);
    return index >= 0 && pick(index);
}

bool TokenEntry::confirm(QString const& text) {
    TokenData* token = m_handler ? m_handler->validateAndProvideToken(text) : nullptr;
    if (!token) return false;
    addToken(token);
    if (text == m_query) prv_endQuery();
    return true;
}

void TokenEntry::prv_endQuery() {
    // The other completions go with the finished query.
    TokenEntryEvent* done = m_completion;
    m_completion = nullptr;
    delete done;
    m_query.clear();
    emit queryChanged(m_query);
}

void TokenEntry::lookup(QString const& text) {
    if (!m_lookup || !m_handler) return;
    TokenEntryEvent event(text);
    m_handler->provideLookup(&event);
}

}  // namespace wm::extensions::rillwork::tokenentry
