// The common part of the token handlers of invitation pages: attaches itself to a token entry,
// looks recipients up in the remote directory in the background (only the latest lookup is
// answered) and keeps the token list free of duplicates. Two tokens name the same recipient when
// their data maps ("type", "value", "customDisplayName") are equal.
#ifndef PAVUI_INVITETOKENHANDLERBASE_H
#define PAVUI_INVITETOKENHANDLERBASE_H

#include "platform/pim/contacts/Contact.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QtCore/QFutureWatcher>
#include <QtCore/QList>
#include <QtCore/QPointer>

namespace pavui {

class InviteTokenHandlerBase : public wm::extensions::rillwork::tokenentry::AbstractTokenHandler {
    Q_OBJECT
public:
    using TokenEntry = wm::extensions::rillwork::tokenentry::TokenEntry;
    using TokenData = wm::extensions::rillwork::tokenentry::TokenData;
    using TokenEntryEvent = wm::extensions::rillwork::tokenentry::TokenEntryEvent;
    using Contacts = QList<wm::pim::contacts::Contact>;

    // Becomes the entry's child and its token handler.
    explicit InviteTokenHandlerBase(TokenEntry* tokenEntry);
    ~InviteTokenHandlerBase() override;

    void provideLookup(TokenEntryEvent* event) override;

    // A token in the entry has the same data map.
    virtual bool isDuplicate(TokenData* token);
    // The remote results of the latest lookup; the base ignores them.
    virtual void handleLookupResults(const Contacts& contacts);

    // Appends the token unless the list or the entry holds its recipient already; the caller
    // deletes a token that was not appended.
    bool appendIfUnique(QList<TokenData*>& list, TokenData* token);
    // Runs on a pool thread: the remote directory's matches, empty when it is unavailable.
    static Contacts searchRemote(const QString& query);

    TokenEntry* tokenEntry() const { return m_tokenEntry; }

signals:
    void contactPickerTapped() override;

public slots:
    void handleWatcherFinished();

protected:
    // The event of the latest lookup, null once answered or gone.
    TokenEntryEvent* pendingEvent() const { return m_pendingEvent; }

private:
    TokenEntry* m_tokenEntry;
    QPointer<TokenEntryEvent> m_pendingEvent;
    QFutureWatcher<Contacts> m_watcher;
};

}  // namespace pavui

#endif
