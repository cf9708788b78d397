#include "pavui/invitations/InviteTokenHandler.h"

#include "pavui/deviceContacts.h"
#include "pavui/invitations/recipientTexts.h"
#include "pavui/runOnThreadOf.h"
#include "platform/pim/contacts/ContactService.h"

namespace pavui {

namespace {

using TokenData = InviteTokenHandler::TokenData;
using namespace wm::pim::contacts;

TokenData* prv_token(const QString& type, const QString& value) {
    auto* token = new TokenData;
    token->setMiscellaneous(QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("value"), value}});
    return token;
}

void prv_append(InviteTokenHandler* handler, QList<TokenData*>& list, TokenData* token) {
    if (!handler->appendIfUnique(list, token)) delete token;
}

// What typed text can be, in the order its tokens are offered; eight decimal digits are a PIN
// first, so a PIN typed and entered is never taken for a phone number.
struct TypedKind {
    const char* type;
    bool (*matches)(const QString&);
    const char* title;
    bool upperCase;
};

const TypedKind st_typedKinds[] = {
    {"pin", isPinText, QT_TRANSLATE_NOOP("pavui::InviteTokenHandler", "PIN: %1"), true},
    {"phone", isPhoneNumber, QT_TRANSLATE_NOOP("pavui::InviteTokenHandler", "Phone: %1"), true},
    {"email", isEmailAddress, QT_TRANSLATE_NOOP("pavui::InviteTokenHandler", "Email: %1"), false},
};

TokenData* prv_typedToken(const TypedKind& kind, const QString& text) {
    const QString value = kind.upperCase ? text.toUpper() : text;
    TokenData* token = prv_token(QLatin1String(kind.type), value);
    token->setTitle(InviteTokenHandler::tr(kind.title).arg(value));
    return token;
}

}  // namespace

InviteTokenHandler::InviteTokenHandler(TokenEntry* tokenEntry, const QSharedPointer<AllServices>& services,
                                       bool excludeSourceAccount)
    : InviteTokenHandlerBase(tokenEntry), m_services(services), m_excludeSourceAccount(excludeSourceAccount) {
    m_searchFilters.setSearchFields({0, 1, 4, 5, 3});
    m_searchFilters.setIncludeAttributes({AttributeKind::Email, AttributeKind::InstantMessaging, AttributeKind::Phone});
    m_searchFilters.setShowAttributes(true);
    m_searchFilters.setShowSources(true);
    m_searchFilters.setLimit(30);
}

void InviteTokenHandler::addTypedTextTokens(QList<TokenData*>& list, const QString& text) {
    for (const TypedKind& kind : st_typedKinds)
        if (kind.matches(text)) prv_append(this, list, prv_typedToken(kind, text));
}

void InviteTokenHandler::addContactTokens(QList<TokenData*>& list, const Contact& contact) {
    if (m_excludeSourceAccount && hasExcludedSourceAccount(contact)) return;
    QList<TokenData*> tokens;
    for (const ContactAttribute& attribute : contact.filteredAttributes(AttributeKind::InstantMessaging)) {
        if (attribute.subKind() != AttributeSubKind::Pin) continue;
        TokenData* token = prv_token(QStringLiteral("pin"), attribute.value());
        token->setDescription(tr("PIN: %1").arg(attribute.value()));
        tokens << token;
    }
    for (const ContactAttribute& attribute : contact.emails()) {
        TokenData* token = prv_token(QStringLiteral("email"), attribute.value());
        token->setDescription(tr("Email: %1").arg(attribute.value()));
        tokens << token;
    }
    for (const ContactAttribute& attribute : contact.phoneNumbers()) {
        TokenData* token = prv_token(QStringLiteral("phone"), attribute.value());
        token->setDescription(tr("Phone: %1").arg(attribute.value()));
        tokens << token;
    }
    for (TokenData* token : tokens) {
        token->setTitle(contact.displayName());
        if (!contact.smallPhotoFilepath().isEmpty())
            token->setImageSource(QUrl::fromLocalFile(contact.smallPhotoFilepath()));
        prv_append(this, list, token);
    }
}

void InviteTokenHandler::provideCompletions(TokenEntryEvent* event) {
    if (!event) return;
    // Tokens and the entry's token list are touched on the UI thread only.
    runOnThreadOf(this, [this, event] { prv_complete(event); });
}

void InviteTokenHandler::prv_complete(TokenEntryEvent* event) {
    const QString query = event->query();
    QList<TokenData*> list;
    addTypedTextTokens(list, query);
    m_searchFilters.setSearchValue(query);
    for (const Contact& contact : ContactService().searchContacts(m_searchFilters)) addContactTokens(list, contact);
    event->setReplyTokens(list, true);
}

InviteTokenHandler::TokenData* InviteTokenHandler::validateAndProvideToken(const QString& text) {
    // Entered text is the recipient its first completion offers: the page sends to it as to a
    // picked one.
    const QString typed = text.trimmed();
    for (const TypedKind& kind : st_typedKinds) {
        if (!kind.matches(typed)) continue;
        TokenData* token = prv_typedToken(kind, typed);
        if (!isDuplicate(token)) return token;
        delete token;
        return nullptr;
    }
    return nullptr;
}

void InviteTokenHandler::handleLookupResults(const Contacts& contacts) {
    QList<TokenData*> list;
    for (const Contact& contact : contacts) addContactTokens(list, contact);
    if (TokenEntryEvent* event = pendingEvent())
        event->setReplyTokens(list, true);
    else
        qDeleteAll(list);
}

InviteTokenHandler::TokenData* InviteTokenHandler::createPresetToken(const QString& value, const QString& displayName) {
    auto* token = new TokenData;
    QVariantMap data;
    if (isPinText(value)) {
        token->setTitle(tr("PIN: %1").arg(value.toUpper()));
        data = {{QStringLiteral("type"), QStringLiteral("pin")}, {QStringLiteral("value"), value.toUpper()}};
    } else if (isEmailAddress(value)) {
        token->setTitle(tr("Email: %1").arg(value));
        data = {{QStringLiteral("type"), QStringLiteral("email")}, {QStringLiteral("value"), value}};
    }
    if (!displayName.isEmpty()) {
        token->setTitle(displayName);
        data.insert(QStringLiteral("customDisplayName"), displayName);
    }
    token->setMiscellaneous(data);
    return token;
}

}  // namespace pavui
