#include "platform/rillwork/tokenentry/TokenEntry.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"

namespace wm::extensions::rillwork::tokenentry {

namespace {

// The entry whose token menu shows: one at a time, as a finger opens one.
QPointer<TokenEntry> st_withMenu;

void prv_drop(QObject* object) {
    object->setParent(nullptr);
    object->deleteLater();
}

}  // namespace

void TokenEntryEvent::setReplyTokens(QList<TokenData*> const& tokens, bool finished) {
    qDeleteAll(m_tokens);
    m_tokens = tokens;
    for (TokenData* token : m_tokens) token->setParent(this);
    m_finished = finished;
    emit replied();
}

AbstractTokenHandler::AbstractTokenHandler(TokenEntry* entry) : QObject(entry) {}

TokenEntry::TokenEntry(QObject* parent) : Control(parent), m_addButton(new wm::rillwork::Button(this)) {
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setText(QStringLiteral("+"));
    connect(m_addButton, &wm::rillwork::Button::clicked, this, &TokenEntry::tapAddButton);
}

TokenEntry::~TokenEntry() = default;

void TokenEntry::setEditable(bool editable) {
    m_editable = editable;
    m_addButton->setVisible(editable);
    if (!editable && m_remove) closeMenu();
    if (!editable && (m_completion || m_lookupEvent)) prv_endQuery();
    wm::rillwork::SceneActivity::touch();
}

void TokenEntry::addToken(TokenData* token) {
    if (!token || m_tokens.contains(token)) return;
    token->setParent(this);
    m_tokens.append(token);
    emit tokenAdded(token);
}

void TokenEntry::removeToken(TokenData* token) {
    if (!m_tokens.removeOne(token)) return;
    if (token == m_menuToken) closeMenu();
    emit tokenRemoved(token);
    delete token;
}

void TokenEntry::removeAllTokens() {
    while (!m_tokens.isEmpty()) removeToken(m_tokens.last());
}

QList<TokenData*> TokenEntry::completions() const {
    QList<TokenData*> shown = m_completion ? m_completion->replyTokens() : QList<TokenData*>();
    if (m_lookupEvent) shown += m_lookupEvent->replyTokens();
    return shown;
}

void TokenEntry::prv_ask(QString const& text, void (AbstractTokenHandler::*ask)(TokenEntryEvent*)) {
    delete m_completion;
    m_completion = new TokenEntryEvent(text, this);
    connect(m_completion, &TokenEntryEvent::replied, this, [this] { emit queryChanged(m_query); });
    if (m_handler) (m_handler->*ask)(m_completion);
}

QList<TokenData*> TokenEntry::typeQuery(QString const& text) {
    if (!m_editable) return {};
    m_query = text;
    // With nothing typed the handler suggests; else it completes what was typed.
    prv_ask(text,
            text.isEmpty() ? &AbstractTokenHandler::provideSuggestions : &AbstractTokenHandler::provideCompletions);
    delete m_lookupEvent;
    m_lookupEvent = nullptr;
    if (!text.isEmpty()) lookup(text);
    emit queryChanged(m_query);
    return completions();
}

bool TokenEntry::pick(int index) {
    QList<TokenData*> const offered = completions();
    if (!m_editable || index < 0 || index >= offered.size()) return false;
    TokenData* token = offered[index];
    TokenEntryEvent* event = qobject_cast<TokenEntryEvent*>(token->parent());
    if (m_handler) m_handler->tokenSelected(token, event);
    addToken(token);
    prv_endQuery();
    return true;
}

bool TokenEntry::pick(TokenData* completion) {
    int const index = completions().indexOf(completion);
    return index >= 0 && pick(index);
}

bool TokenEntry::confirm(QString const& text) {
    if (!m_editable) return false;
    TokenData* token = m_handler ? m_handler->validateAndProvideToken(text) : nullptr;
    if (!token) return false;
    addToken(token);
    if (text == m_query) prv_endQuery();
    return true;
}

void TokenEntry::prv_endQuery() {
    // The other completions go with the finished query.
    delete m_completion;
    m_completion = nullptr;
    delete m_lookupEvent;
    m_lookupEvent = nullptr;
    m_query.clear();
    emit queryChanged(m_query);
}

void TokenEntry::lookup(QString const& text) {
    if (!m_lookup || !m_handler || !m_editable) return;
    // The handler answers when its search ends; the event lives until the query changes.
    delete m_lookupEvent;
    m_lookupEvent = new TokenEntryEvent(text, this);
    connect(m_lookupEvent, &TokenEntryEvent::replied, this, [this] { emit queryChanged(m_query); });
    m_handler->provideLookup(m_lookupEvent);
}

void TokenEntry::pro_focusChanged(bool focused) {
    if (!m_editable || !m_query.isEmpty()) return;
    if (focused) {
        prv_ask(QString(), &AbstractTokenHandler::provideSuggestions);
    } else if (m_completion) {
        delete m_completion;
        m_completion = nullptr;
    }
    emit queryChanged(m_query);
}

bool TokenEntry::tapAddButton() {
    if (!m_editable || !isEnabled()) return false;
    if (m_handler) m_handler->contactPickerTapped();
    return true;
}

QStringList TokenEntry::offered(TokenData* token) {
    QStringList titles;
    if (!m_tokens.contains(token)) return titles;
    if (wm::rillwork::ActionSet* set = (m_handler ? m_handler->provideActionSet(token) : nullptr)) {
        for (int i = 0; i < set->count(); ++i)
            if (set->at(i) && set->at(i)->isEnabled()) titles << set->at(i)->title();
        // Asked only to see what it offers: a set given away is the entry's to drop.
        if (!set->parent() && set != m_menuSet) delete set;
    }
    if (m_editable) titles << tr("Remove");
    return titles;
}

bool TokenEntry::longPress(TokenData* token) {
    if (!m_tokens.contains(token) || !isEnabled()) return false;
    closeMenu();
    QPointer<TokenData> pressed = token;
    if (m_handler) m_handler->tokenLongPressed(token);
    if (!pressed || !m_tokens.contains(token)) return false;
    wm::rillwork::ActionSet* set = (m_handler ? m_handler->provideActionSet(token) : nullptr);
    if (set && !set->parent()) {
        set->setParent(token);
        m_menuSetAdopted = true;
    }
    m_menuSet = set;
    if (m_editable) {
        m_remove = new wm::rillwork::ActionItem(this);
        m_remove->setTitle(tr("Remove"));
        connect(m_remove, &wm::rillwork::AbstractActionItem::triggered, this, [this] {
            TokenData* removed = m_menuToken;
            closeMenu();
            removeToken(removed);
        });
    }
    m_menuToken = token;
    QList<wm::rillwork::AbstractActionItem*> const actions = menu();
    if (actions.isEmpty()) {
        closeMenu();
        return false;
    }
    // Any action the menu shows closes it once triggered.
    for (wm::rillwork::AbstractActionItem* action : actions)
        if (action != m_remove)
            connect(action, &wm::rillwork::AbstractActionItem::triggered, this, &TokenEntry::closeMenu,
                    Qt::UniqueConnection);
    if (st_withMenu && st_withMenu != this) st_withMenu->closeMenu();
    st_withMenu = this;
    wm::rillwork::SceneActivity::touch();
    return true;
}

QList<wm::rillwork::AbstractActionItem*> TokenEntry::menu() const {
    QList<wm::rillwork::AbstractActionItem*> actions;
    if (!m_menuToken) return actions;
    for (int i = 0; m_menuSet && i < m_menuSet->count(); ++i)
        if (wm::rillwork::AbstractActionItem* action = m_menuSet->at(i); action && action->isEnabled())
            actions << action;
    if (m_remove) actions << m_remove;
    return actions;
}

void TokenEntry::closeMenu() {
    if (m_menuSet) {
        for (int i = 0; i < m_menuSet->count(); ++i)
            if (m_menuSet->at(i))
                disconnect(m_menuSet->at(i), &wm::rillwork::AbstractActionItem::triggered, this,
                           &TokenEntry::closeMenu);
        // Closed from one of its actions' triggers: it leaves the entry now and goes once they are done.
        if (m_menuSetAdopted) prv_drop(m_menuSet);
    }
    m_menuSet = nullptr;
    m_menuSetAdopted = false;
    if (m_remove) prv_drop(m_remove);
    m_remove = nullptr;
    m_menuToken = nullptr;
    if (st_withMenu == this) st_withMenu = nullptr;
    wm::rillwork::SceneActivity::touch();
}

TokenEntry* TokenEntry::withMenu() { return st_withMenu; }

}  // namespace wm::extensions::rillwork::tokenentry
