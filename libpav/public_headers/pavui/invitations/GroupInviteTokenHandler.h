// The token handler of the group invitation composer: a typed PIN (upper case) or e-mail address
// becomes a token at once, and device and directory contacts found for the query give one token
// per PIN and per e-mail address. Every token carries {"type": "pin"/"email", "value"}. Completions
// are built on the UI thread (a call from elsewhere is handed to it).
#ifndef PAVUI_GROUPINVITETOKENHANDLER_H
#define PAVUI_GROUPINVITETOKENHANDLER_H

#include "pavui/invitations/InviteTokenHandlerBase.h"
#include "platform/pim/contacts/ContactFilters.h"

namespace pavui {

class GroupInviteTokenHandler : public InviteTokenHandlerBase {
    Q_OBJECT
public:
    explicit GroupInviteTokenHandler(TokenEntry* tokenEntry);

    void provideCompletions(TokenEntryEvent* event) override;
    // A committed PIN or e-mail address not yet in the entry, titled with the text as committed;
    // anything else gives none.
    TokenData* validateAndProvideToken(const QString& text) override;
    void handleLookupResults(const Contacts& contacts) override;

    // The data every token of this handler carries.
    static QVariantMap tokenData(const QString& type, const QString& value);

private:
    void prv_complete(TokenEntryEvent* event);
    void prv_addTypedTokens(QList<TokenData*>& list, const QString& query);
    void prv_addContactTokens(QList<TokenData*>& list, const wm::pim::contacts::Contact& contact);
    void prv_offer(QList<TokenData*>& list, TokenData* token);

    wm::pim::contacts::ContactSearchFilters m_searchFilters;
};

}  // namespace pavui

#endif
