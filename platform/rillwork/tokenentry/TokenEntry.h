// The token-entry control (recipients as tokens). What the user types is the query: each edit asks
// the token handler for completions (on the UI thread, even with completion threading on), and,
// while lookup is on, to look it up too (what it answers later joins the completions); with
// nothing typed (the field taking the focus, the query erased) it asks for suggestions instead. A
// picked completion becomes a token, and confirming the query asks the handler to validate it.
// The field's add button (drawn at the end of the line typed on) tells the handler
// contactPickerTapped(); a long press on a token tells it tokenLongPressed() and shows the token's
// menu: the handler's action set for it, then the entry's own Remove. An entry that is not
// editable takes no typing, shows no add button and offers no Remove.
// typeQuery(), pick(), confirm(), lookup(), tapAddButton() and longPress() are the hooks that
// stand for the user.
#ifndef WM_EXTENSIONS_RILLWORK_TOKENENTRY_TOKENENTRY_H
#define WM_EXTENSIONS_RILLWORK_TOKENENTRY_TOKENENTRY_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/detail/props.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariant>

namespace wm::rillwork {
class AbstractActionItem;
class ActionItem;
class ActionSet;
class Button;
}  // namespace wm::rillwork

namespace wm::extensions::rillwork::tokenentry {

class TokenData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(QUrl imageSource READ imageSource WRITE setImageSource)
    Q_PROPERTY(QVariant miscellaneous READ miscellaneous WRITE setMiscellaneous)
public:
    explicit TokenData(QObject* parent = nullptr) : QObject(parent) {}
    RW_STORED(QString, title, setTitle, QString())
    RW_STORED(QString, description, setDescription, QString())
    RW_STORED(QUrl, imageSource, setImageSource, QUrl())
    RW_STORED(QVariant, image, setImage, QVariant())
    RW_STORED(QVariant, miscellaneous, setMiscellaneous, QVariant())
};

class TokenEntryEvent : public QObject {
    Q_OBJECT
public:
    explicit TokenEntryEvent(QString query, QObject* parent = nullptr) : QObject(parent), m_query(std::move(query)) {}
    QString query() const { return m_query; }
    // Takes the tokens; finished: no more replies for this query.
    void setReplyTokens(QList<TokenData*> const& tokens, bool finished = true);
    QList<TokenData*> replyTokens() const { return m_tokens; }
    bool isFinished() const { return m_finished; }

signals:
    // The reply tokens were set [ours]: a reply given later (a lookup's) shows then.
    void replied();

private:
    QString m_query;
    QList<TokenData*> m_tokens;
    bool m_finished = false;
};

class TokenEntry;

class AbstractTokenHandler : public QObject {
    Q_OBJECT
public:
    explicit AbstractTokenHandler(TokenEntry* entry);
    virtual void provideCompletions(TokenEntryEvent* event) = 0;
    virtual void provideSuggestions(TokenEntryEvent* event) { Q_UNUSED(event); }
    // The token for text typed and confirmed as is; null: not a valid token.
    virtual TokenData* validateAndProvideToken(const QString& text) = 0;
    virtual void provideLookup(TokenEntryEvent* event) { Q_UNUSED(event); }
    virtual void tokenSelected(TokenData* token, TokenEntryEvent* event) {
        Q_UNUSED(token);
        Q_UNUSED(event);
    }
    virtual void tokenLongPressed(TokenData* token) { Q_UNUSED(token); }
    virtual void contactPickerTapped() {}
    virtual wm::rillwork::ActionSet* provideActionSet(TokenData* token) {
        Q_UNUSED(token);
        return nullptr;
    }
};

class TokenEntry : public wm::rillwork::Control {
    Q_OBJECT
    // What the field says while nothing is typed [ours].
    Q_PROPERTY(QString hintText READ hintText WRITE setHintText)
public:
    // The focus the field takes by the callers' value 6, the one the stand-in plays: from a touch
    // and from the application's requestFocus() alike. Any other is refused loudly.
    static constexpr int touchAndCodeFocus = 6;

    explicit TokenEntry(QObject* parent = nullptr);
    ~TokenEntry() override;

    QList<TokenData*> tokens() const { return m_tokens; }
    // Takes the token; tokenAdded follows.
    void addToken(TokenData* token);
    // Deletes it; tokenRemoved is emitted first.
    void removeToken(TokenData* token);
    void removeAllTokens();
    void setTokenHandler(AbstractTokenHandler* handler) { m_handler = handler; }
    AbstractTokenHandler* tokenHandler() const { return m_handler; }
    // While on, each query typed is also handed to the handler's provideLookup.
    void setLookupEnabled(bool enabled) { m_lookup = enabled; }
    bool isLookupEnabled() const { return m_lookup; }
    // Completions still reach the handler on the UI thread here.
    void activateCompletionThreading() { m_threading = true; }
    bool isCompletionThreadingActive() const { return m_threading; }
    RW_REFUSED(int, focusPolicy, setFocusPolicy, touchAndCodeFocus)
    RW_STORED(QString, hintText, setHintText, QString())

public:
    // Not editable: typing, picking, confirming and Remove are refused, the add button hidden.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // The add button at the end of the typing line, shown while the entry is editable.
    wm::rillwork::Button* addButton() const { return m_addButton; }

    // The text typed and not yet a token.
    QString query() const { return m_query; }
    // The handler's reply to the query (or, with nothing typed, its suggestions), then what its
    // lookup of the query found, in their order; none once a completion was picked.
    QList<TokenData*> completions() const;

    // The user: typing sets the query and asks the handler for completions (the last reply is
    // kept), or for suggestions once it is empty; pick(i) adds the i-th completion and clears
    // the query; confirming text validates it (confirm() the query), a token clearing the query;
    // lookup asks the handler to look the text up while lookup is on. Refused (nothing, false)
    // while the entry is not editable.
    QList<TokenData*> typeQuery(QString const& text);
    bool pick(int index);
    bool pick(TokenData* completion);
    bool confirm(QString const& text);
    bool confirm() { return confirm(m_query); }
    void lookup(QString const& text);
    // A tap on the add button: the handler's contactPickerTapped(); false when it is hidden.
    bool tapAddButton();

    // A long press on one of its tokens: the handler's tokenLongPressed(), then the token's menu
    // shows what offered() gives, if anything; true when it shows.
    bool longPress(TokenData* token);
    // What a long press on the token offers: the enabled actions of the handler's
    // provideActionSet(), then the entry's own Remove while it is editable (their titles). A set
    // the handler gives without a parent is given away: the entry deletes it once it is done.
    QStringList offered(TokenData* token);
    // The token whose menu shows, and its actions (a tap on one triggers it and closes the menu).
    TokenData* menuToken() const { return m_menuToken; }
    QList<wm::rillwork::AbstractActionItem*> menu() const;
    void closeMenu();
    // The entry whose token menu shows, if any: a tap elsewhere closes it.
    static TokenEntry* withMenu();

signals:
    void tokenAdded(wm::extensions::rillwork::tokenentry::TokenData* const token);
    void tokenRemoved(wm::extensions::rillwork::tokenentry::TokenData* const token);
    // The query or its completions changed [ours].
    void queryChanged(QString const& query);

protected:
    // Taking the focus with nothing typed asks for suggestions; losing it drops them.
    void pro_focusChanged(bool focused) override;

private:
    void prv_endQuery();
    // A new event for the query, replacing the one before; asks the handler through ask.
    void prv_ask(QString const& text, void (AbstractTokenHandler::*ask)(TokenEntryEvent*));

    QList<TokenData*> m_tokens;
    QString m_query;
    QPointer<AbstractTokenHandler> m_handler;
    TokenEntryEvent* m_completion = nullptr;
    // The lookup of the query, answered when the handler says.
    TokenEntryEvent* m_lookupEvent = nullptr;
    bool m_lookup = false;
    bool m_threading = false;
    bool m_editable = true;
    wm::rillwork::Button* m_addButton = nullptr;
    QPointer<TokenData> m_menuToken;
    QPointer<wm::rillwork::ActionSet> m_menuSet;
    // The set was the handler's to give away: the menu's closing deletes it.
    bool m_menuSetAdopted = false;
    wm::rillwork::ActionItem* m_remove = nullptr;
};

}  // namespace wm::extensions::rillwork::tokenentry

// Some callers spell it without "extensions".
namespace wm::rillwork {
namespace tokenentry = wm::extensions::rillwork::tokenentry;
}

#endif
