// The token-entry control (recipients as tokens). What the user types is the query: each edit asks
// the token handler for completions (on the UI thread, even with completion threading on), a
// picked completion becomes a token, and confirming the query asks the handler to validate it.
// typeQuery(), pick(), confirm() and lookup() are the hooks that stand for the user.
#ifndef WM_EXTENSIONS_RILLWORK_TOKENENTRY_TOKENENTRY_H
#define WM_EXTENSIONS_RILLWORK_TOKENENTRY_TOKENENTRY_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/detail/props.h"

#include <QList>
#include <QUrl>
#include <QVariant>

namespace wm::rillwork {
class ActionSet;
}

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
    explicit TokenEntry(QObject* parent = nullptr) : Control(parent) {}
    ~TokenEntry() override;

    QList<TokenData*> tokens() const { return m_tokens; }
    // Takes the token; tokenAdded follows.
    void addToken(TokenData* token);
    // Deletes it; tokenRemoved is emitted first.
    void removeToken(TokenData* token);
    void removeAllTokens();
    void setTokenHandler(AbstractTokenHandler* handler) { m_handler = handler; }
    AbstractTokenHandler* tokenHandler() const { return m_handler; }
    void setLookupEnabled(bool enabled) { m_lookup = enabled; }
    // Completions still reach the handler on the UI thread here.
    void activateCompletionThreading() { m_threading = true; }
    bool isCompletionThreadingActive() const { return m_threading; }
    void setFocusPolicy(int policy) { m_focusPolicy = policy; }
    int focusPolicy() const { return m_focusPolicy; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    RW_STORED(QString, hintText, setHintText, QString())

public:
    // The text typed and not yet a token.
    QString query() const { return m_query; }
    // The handler's reply to the query, in its order; none once a completion was picked.
    QList<TokenData*> completions() const;

    // The user: typing sets the query and asks the handler for completions (the last reply is
    // kept); pick(i) adds the i-th completion and clears the query;
    // confirming text validates it (confirm() the query), a token clearing the query; lookup asks
    // the handler to look the text up.
    QList<TokenData*> typeQuery(QString const& text);
    bool pick(int index);
    bool pick(TokenData* completion);
    bool confirm(QString const& text);
    bool confirm() { return confirm(m_query); }
    void lookup(QString const& text);

signals:
    void tokenAdded(wm::extensions::rillwork::tokenentry::TokenData* const token);
    void tokenRemoved(wm::extensions::rillwork::tokenentry::TokenData* const token);
    // The query or its completions changed [ours].
    void queryChanged(QString const& query);

private:
    void prv_endQuery();

    QList<TokenData*> m_tokens;
    QString m_query;
    QPointer<AbstractTokenHandler> m_handler;
    TokenEntryEvent* m_completion = nullptr;
    bool m_lookup = false;
    bool m_threading = false;
    int m_focusPolicy = 0;
    bool m_editable = true;
};

}  // namespace wm::extensions::rillwork::tokenentry

// Some callers spell it without "extensions".
namespace wm::rillwork {
namespace tokenentry = wm::extensions::rillwork::tokenentry;
}

#endif
