#include "pav/UserUri.h"

namespace pav::UserUri {

const QString conversationPrefix = QStringLiteral("pavpim://conversation/");
const QString invitationIdPrefix = QStringLiteral("pavpim://invitationid/");
const QString pinPrefix = QStringLiteral("pavpim://pin/");
const QString groupContactPrefix = QStringLiteral("tuqpim://groupContact/");
const QString requestPrefix = QStringLiteral("pavpim://request/");
const QString invitationPrefix = QStringLiteral("pavpim://invitation/");
const QString userPrefix = QStringLiteral("pavpim://user/");
const QString pinKey = QStringLiteral("pin/");
const QString contactPrefix = QStringLiteral("pavpim://contact");
const QString identityPrefix = QStringLiteral("pavpim://wmid");
const QString scheme = QStringLiteral("pavpim://");
const QString groupsScheme = QStringLiteral("tuqpim://");
const QString userPart = QStringLiteral("user/");
const QString emailPart = QStringLiteral("email/");

namespace {

// The user URI prefix of each identity kind, after "pavpim://user/".
const char* const st_kinds[] = {"pin/", "wmid/", "contact/", "email/"};

// The rest of the text after the prefix; null when the text does not begin with it.
QString after(const QString& text, const QString& prefix) {
    return text.startsWith(prefix, Qt::CaseSensitive) ? text.mid(prefix.size()) : QString();
}

// Built once from the groups scheme, as the e-mail user prefix's length.
int emailPrefixLength() {
    static const int st_length = (groupsScheme + userPart + emailPart).size();
    return st_length;
}

}  // namespace

QString conversationUri(const QString& conversationId) { return conversationPrefix + conversationId; }
QString invitationIdUri(const QString& invitationId) { return invitationIdPrefix + invitationId; }
QString pinUri(const QString& pin) { return pinPrefix + pin.toLower(); }
QString groupContactUri(const QString& pin) { return groupContactPrefix + pin.toUpper(); }

QString userUri(int kind, const QString& value) {
    if (kind < Pin || kind > Email) return QString();
    return userPrefix + QLatin1String(st_kinds[kind]) + value;
}

QString canonicalUri(const QString& uri, bool asUser) {
    return (asUser ? userPrefix : invitationPrefix) + userKey(uri);
}

bool hasPrefix(const QString& text, const QString& prefix) { return text.startsWith(prefix, Qt::CaseSensitive); }

bool isRequestUri(const QString& uri) { return hasPrefix(uri, requestPrefix) || hasPrefix(uri, invitationPrefix); }

bool isUserUri(const QString& uri) {
    if (hasPrefix(uri, invitationPrefix) || hasPrefix(uri, invitationIdPrefix) || hasPrefix(uri, requestPrefix))
        return false;
    return !userKey(uri).isEmpty();
}

bool isPin(const QString& text) {
    if (text.size() != 8) return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex) return false;
    }
    return true;
}

bool isEmailUri(const QString& text) { return text.contains(QLatin1String("/email/")); }
bool isPinUri(const QString& text) { return text.contains(QLatin1String("/pin/")); }

QString userKey(const QString& uri) {
    // The first prefix the uri begins with answers.
    for (const QString* prefix : {&userPrefix, &requestPrefix, &invitationPrefix})
        if (hasPrefix(uri, *prefix)) return uri.mid(prefix->size());
    if (hasPrefix(uri, pinPrefix)) return pinKey + uri.mid(pinPrefix.size()).toUpper();
    for (const QString* prefix : {&contactPrefix, &identityPrefix})
        if (hasPrefix(uri, *prefix)) return uri.mid(prefix->size());
    return QString();
}

QString pinFromUri(const QString& uri) {
    if (uri.isEmpty()) return QString();
    return after(userKey(uri), pinKey);
}

QString pinFromUserUri(const QString& uri) { return after(uri, userPrefix + pinKey); }
QString pinFromGroupContactUri(const QString& uri) { return after(uri, groupContactPrefix); }

QString invitationIdFromUri(const QString& uri) {
    return hasPrefix(uri, invitationIdPrefix) ? uri.mid(invitationIdPrefix.size()) : QStringLiteral("-1");
}

QString conversationIdFromUri(const QString& uri) { return after(uri, conversationPrefix); }

QString emailFromUri(const QString& uri) { return isEmailUri(uri) ? uri.mid(emailPrefixLength()) : QString(); }

}  // namespace pav::UserUri
