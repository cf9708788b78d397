// Completes typed text in a recipients' token entry to contacts (every typed word prefixes a word of
// the name, case ignored; contacts already present are not offered) and reports taps on the entry's
// add button. Typed text that was not completed never becomes a token. Works on the UI thread; a call
// from elsewhere is handed to it.
#ifndef PAVUI_BROADCASTTOKENHANDLER_H
#define PAVUI_BROADCASTTOKENHANDLER_H

#include "iface/ObservableListImpl.h"
#include "pav/Contact.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class BroadcastTokenHandler : public wm::extensions::rillwork::tokenentry::AbstractTokenHandler {
    Q_OBJECT
public:
    using TokenEntry = wm::extensions::rillwork::tokenentry::TokenEntry;
    using TokenData = wm::extensions::rillwork::tokenentry::TokenData;
    using TokenEntryEvent = wm::extensions::rillwork::tokenentry::TokenEntryEvent;
    using Contacts = iface::ObservableList<pav::Contact>;

    BroadcastTokenHandler(TokenEntry* tokenEntry, const QSharedPointer<AllServices>& services);
    BroadcastTokenHandler(TokenEntry* tokenEntry, Contacts contacts);

    void provideCompletions(TokenEntryEvent* event) override;
    TokenData* validateAndProvideToken(const QString& text) override;

    // Whether every word of the query prefixes some word of the name, case ignored.
    static bool matches(const QString& name, const QString& query);

signals:
    void typing(QString text);
    void contactPickerTapped() override;

private:
    void prv_complete(TokenEntryEvent* event);

    TokenEntry* m_tokenEntry;
    Contacts m_contacts;
};

}  // namespace pavui

#endif
