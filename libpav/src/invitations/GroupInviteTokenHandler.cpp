#include "pavui/invitations/GroupInviteTokenHandler.h"

#include "pavui/invitations/recipientTexts.h"
#include "pavui/runOnThreadOf.h"
#include "platform/pim/contacts/ContactService.h"

#include <QtCore/QPointer>

namespace pavui {

namespace {

using namespace wm::pim::contacts;

const QString st_pin = QStringLiteral("pin");
const QString st_email = QStringLiteral("email");

}  // namespace

GroupInviteTokenHandler::GroupInviteTokenHandler(TokenEntry* tokenEntry) : InviteTokenHandlerBase(tokenEntry) {
    m_searchFilters.setSearchFields({0, 1, 4, 5});
    m_searchFilters.setIncludeAttributes({AttributeKind::Email, AttributeKind::InstantMessaging});
    m_searchFilters.setShowAttributes(true);
    m_searchFilters.setShowSources(true);
    m_searchFilters.setLimit(30);
}

QVariantMap GroupInviteTokenHandler::tokenData(const QString& type, const QString& value) {
    return {{QStringLiteral("type"), type}, {QStringLiteral("value"), value}};
}

void GroupInviteTokenHandler::prv_offer(QList<TokenData*>& list, TokenData* token) {
    if (!appendIfUnique(list, token)) delete token;
}

void GroupInviteTokenHandler::prv_addTypedTokens(QList<TokenData*>& list, const QString& query) {
    if (isPinText(query)) {
        auto* token = new TokenData;
        token->setTitle(tr("PIN: %1").arg(query.toUpper()));
        token->setMiscellaneous(tokenData(st_pin, query.toUpper()));
        prv_offer(list, token);
    }
    if (isEmailAddress(query)) {
        auto* token = new TokenData;
        token->setTitle(tr("Email: %1").arg(query));
        token->setMiscellaneous(tokenData(st_email, query));
        prv_offer(list, token);
    }
}

void GroupInviteTokenHandler::prv_addContactTokens(QList<TokenData*>& list, const Contact& contact) {
    QList<TokenData*> tokens;
    for (const ContactAttribute& attribute : contact.filteredAttributes(AttributeKind::InstantMessaging)) {
        if (attribute.subKind() != AttributeSubKind::Pin) continue;
        auto* token = new TokenData;
        token->setDescription(tr("PIN: %1").arg(attribute.value()));
        token->setMiscellaneous(tokenData(st_pin, attribute.value()));
        tokens << token;
    }
    for (const ContactAttribute& attribute : contact.emails()) {
        auto* token = new TokenData;
        token->setDescription(tr("Email: %1").arg(attribute.value()));
        token->setMiscellaneous(tokenData(st_email, attribute.value()));
        tokens << token;
    }
    for (TokenData* token : tokens) {
        token->setTitle(contact.displayName());
        if (!contact.smallPhotoFilepath().isEmpty())
            token->setImageSource(QUrl::fromLocalFile(contact.smallPhotoFilepath()));
        prv_offer(list, token);
    }
}

void GroupInviteTokenHandler::provideCompletions(TokenEntryEvent* event) {
    if (!event) return;
    // Tokens and the entry's token list are touched on the UI thread only.
    QPointer<TokenEntryEvent> guard(event);
    runOnThreadOf(this, [this, guard] {
        if (guard) prv_complete(guard);
    });
}

void GroupInviteTokenHandler::prv_complete(TokenEntryEvent* event) {
    const QString query = event->query();
    QList<TokenData*> list;
    prv_addTypedTokens(list, query);
    m_searchFilters.setSearchValue(query);
    for (const Contact& contact : ContactService().searchContacts(m_searchFilters)) prv_addContactTokens(list, contact);
    event->setReplyTokens(list, true);
}

void GroupInviteTokenHandler::handleLookupResults(const Contacts& contacts) {
    QList<TokenData*> list;
    for (const Contact& contact : contacts) prv_addContactTokens(list, contact);
    if (TokenEntryEvent* event = pendingEvent())
        event->setReplyTokens(list, true);
    else
        qDeleteAll(list);
}

GroupInviteTokenHandler::TokenData* GroupInviteTokenHandler::validateAndProvideToken(const QString& text) {
    QVariantMap data;
    if (isPinText(text))
        data = tokenData(st_pin, text.toUpper());
    else if (isEmailAddress(text))
        data = tokenData(st_email, text);
    else
        return nullptr;
    auto* token = new TokenData;
    token->setTitle(text);
    token->setMiscellaneous(data);
    if (isDuplicate(token)) {
        delete token;
        return nullptr;
    }
    return token;
}

}  // namespace pavui
