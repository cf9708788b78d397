// The token handler of the contact-invitation page: typed PINs, phone numbers and e-mail
// addresses and the matching device contacts become recipient tokens. Completions are built on
// the UI thread (a call from elsewhere is handed to it).
#ifndef PAVUI_INVITETOKENHANDLER_H
#define PAVUI_INVITETOKENHANDLER_H

#include "pavui/invitations/InviteTokenHandlerBase.h"
#include "platform/pim/contacts/ContactFilters.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class InviteTokenHandler : public InviteTokenHandlerBase {
    Q_OBJECT
public:
    // With excludeSourceAccount set, device contacts of the excluded source account give no tokens.
    InviteTokenHandler(TokenEntry* tokenEntry, const QSharedPointer<AllServices>& services, bool excludeSourceAccount);

    void provideCompletions(TokenEntryEvent* event) override;
    // The recipient token of entered text, as its first completion: a PIN (before a phone number,
    // for eight decimal digits), a phone number or an e-mail address; null for other text and for
    // a recipient that is a token already.
    TokenData* validateAndProvideToken(const QString& text) override;
    void handleLookupResults(const Contacts& contacts) override;

    // A recipient given by the page's creator: a PIN (upper case) or an e-mail address; a
    // display name, when given, titles the token and is kept as "customDisplayName".
    TokenData* createPresetToken(const QString& value, const QString& displayName);

    // The tokens for the typed text: PIN, phone, e-mail, as they apply, unique ones only.
    void addTypedTextTokens(QList<TokenData*>& list, const QString& text);
    // The PIN, e-mail and phone tokens of a device contact, unique ones only.
    void addContactTokens(QList<TokenData*>& list, const wm::pim::contacts::Contact& contact);

private:
    void prv_complete(TokenEntryEvent* event);

    wm::pim::contacts::ContactSearchFilters m_searchFilters;
    QSharedPointer<AllServices> m_services;
    bool m_excludeSourceAccount;
};

}  // namespace pavui

#endif
