#include "pavui/invitations/ChannelInviteTokenHandler.h"

#include "pavui/runOnThreadOf.h"

#include <QtCore/QPointer>

namespace pavui {

ChannelInviteTokenHandler::ChannelInviteTokenHandler(TokenEntry* tokenEntry, ContactList contacts)
    : InviteTokenHandlerBase(tokenEntry), m_contacts(std::move(contacts)) {}

ChannelInviteTokenHandler::TokenData* ChannelInviteTokenHandler::contactToken(const pav::Contact& contact) {
    auto* token = new TokenData;
    token->setMiscellaneous(QVariant(contact.uri()));
    token->setTitle(contact.name());
    token->setDescription(tr("PIN: %1").arg(contact.pin()));
    return token;
}

bool ChannelInviteTokenHandler::matches(const pav::Contact& contact, const QString& query) {
    if (contact.pin().toUpper().startsWith(query.toUpper(), Qt::CaseSensitive)) return true;
    return contact.name().startsWith(query, Qt::CaseInsensitive);
}

void ChannelInviteTokenHandler::provideCompletions(TokenEntryEvent* event) {
    if (!event) return;
    // Contacts and tokens are read on the UI thread only.
    QPointer<TokenEntryEvent> guard(event);
    runOnThreadOf(this, [this, guard] {
        if (guard) prv_complete(guard);
    });
}

void ChannelInviteTokenHandler::prv_complete(TokenEntryEvent* event) {
    const QString query = event->query();
    QList<TokenData*> reply;
    const int count = m_contacts.size();
    for (int i = 0; i < count; ++i) {
        const pav::Contact contact = m_contacts.at(i);
        if (!matches(contact, query)) continue;
        TokenData* token = contactToken(contact);
        if (isDuplicate(token)) {
            delete token;
            continue;
        }
        reply << token;
    }
    event->setReplyTokens(reply, true);
}

bool ChannelInviteTokenHandler::isDuplicate(TokenData* token) {
    if (!token || !tokenEntry()) return false;
    const QString uri = token->miscellaneous().toString();
    for (TokenData* present : tokenEntry()->tokens())
        if (present != token && present->miscellaneous().toString() == uri) return true;
    return false;
}

ChannelInviteTokenHandler::TokenData* ChannelInviteTokenHandler::validateAndProvideToken(const QString&) {
    return nullptr;
}

}  // namespace pavui
