#include "pavui/BroadcastTokenHandler.h"

#include "pav/ContactManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/runOnThreadOf.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

BroadcastTokenHandler::Contacts prv_allContacts(const QSharedPointer<AllServices>& services) {
    if (services && services->pavServices()) return services->pavServices()->contactManager()->contacts();
    return BroadcastTokenHandler::Contacts();
}

}  // namespace

BroadcastTokenHandler::BroadcastTokenHandler(TokenEntry* tokenEntry, const QSharedPointer<AllServices>& services)
    : BroadcastTokenHandler(tokenEntry, prv_allContacts(services)) {}

BroadcastTokenHandler::BroadcastTokenHandler(TokenEntry* tokenEntry, Contacts contacts)
    : AbstractTokenHandler(tokenEntry), m_tokenEntry(tokenEntry), m_contacts(std::move(contacts)) {
    setParent(tokenEntry);
    if (tokenEntry) tokenEntry->setTokenHandler(this);
}

bool BroadcastTokenHandler::matches(const QString& name, const QString& query) {
    const QStringList nameWords = name.split(QLatin1Char(' '));
    for (const QString& word : query.split(QLatin1Char(' '))) {
        bool found = false;
        for (const QString& nameWord : nameWords)
            if (nameWord.startsWith(word, Qt::CaseInsensitive)) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

void BroadcastTokenHandler::provideCompletions(TokenEntryEvent* event) {
    if (!event) return;
    // Contacts and tokens are read on the UI thread only.
    runOnThreadOf(this, [this, event] { prv_complete(event); });
}

void BroadcastTokenHandler::prv_complete(TokenEntryEvent* event) {
    const QString query = event->query();
    emit typing(query);
    QStringList present;
    if (m_tokenEntry)
        for (TokenData* token : m_tokenEntry->tokens()) present << token->miscellaneous().toString();
    const int count = m_contacts.size();
    QList<TokenData*> reply;
    for (int i = 0; i < count; ++i) {
        const pav::Contact contact = m_contacts.at(i);
        if (present.contains(contact.uri()) || !matches(contact.name(), query)) continue;
        auto* token = new TokenData;
        token->setTitle(contact.name());
        token->setMiscellaneous(contact.uri());
        reply << token;
    }
    if (count > 0) event->setReplyTokens(reply, true);
}

BroadcastTokenHandler::TokenData* BroadcastTokenHandler::validateAndProvideToken(const QString&) { return nullptr; }

}  // namespace pavui
