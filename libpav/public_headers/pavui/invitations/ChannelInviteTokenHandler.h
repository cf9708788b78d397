// Completes typed text in the channel invitation composer's token entry to contacts: a query
// matches a contact whose PIN starts with it (upper case), or else whose name starts with it, case
// ignored. Each token carries the contact's user URI as its miscellaneous text; a contact already
// present is not offered again. Queries are answered on the UI thread (a call from elsewhere is
// handed to it).
#ifndef PAVUI_CHANNELINVITETOKENHANDLER_H
#define PAVUI_CHANNELINVITETOKENHANDLER_H

#include "pav/Contact.h"
#include "pavui/invitations/InviteTokenHandlerBase.h"

#include "iface/ObservableListImpl.h"

namespace pavui {

class ChannelInviteTokenHandler : public InviteTokenHandlerBase {
    Q_OBJECT
public:
    using ContactList = iface::ObservableList<pav::Contact>;

    ChannelInviteTokenHandler(TokenEntry* tokenEntry, ContactList contacts);

    void provideCompletions(TokenEntryEvent* event) override;
    // A token in the entry has the same user URI.
    bool isDuplicate(TokenData* token) override;
    // Typed text that was not completed never becomes a token.
    TokenData* validateAndProvideToken(const QString& text) override;

    // The token for a contact: its URI, name as title and "PIN: ..." as description.
    static TokenData* contactToken(const pav::Contact& contact);
    // Whether the contact answers the query.
    static bool matches(const pav::Contact& contact, const QString& query);

private:
    void prv_complete(TokenEntryEvent* event);

    ContactList m_contacts;
};

}  // namespace pavui

#endif
