// The URI texts that name users, conversations, invitations and group members, built and taken
// apart. Prefixes compare case-sensitively; nothing here fails: a text that matches no prefix gives
// an empty text ("-1" for an invitation id).
#ifndef PAV_USERURI_H
#define PAV_USERURI_H

#include <QtCore/QString>

namespace pav::UserUri {

extern const QString conversationPrefix;  // "pavpim://conversation/"
extern const QString invitationIdPrefix;  // "pavpim://invitationid/"
extern const QString pinPrefix;           // "pavpim://pin/"
extern const QString groupContactPrefix;  // "tuqpim://groupContact/"
extern const QString requestPrefix;       // "pavpim://request/"
extern const QString invitationPrefix;    // "pavpim://invitation/"
extern const QString userPrefix;          // "pavpim://user/"
extern const QString pinKey;              // "pin/"
extern const QString contactPrefix;       // "pavpim://contact"
extern const QString identityPrefix;      // "pavpim://wmid"
extern const QString scheme;              // "pavpim://"
extern const QString groupsScheme;        // "tuqpim://"
extern const QString userPart;            // "user/"
extern const QString emailPart;           // "email/"

// Identity kinds of a user URI: 0 PIN, 1 identity account id, 2 address-book contact id, 3 e-mail.
enum Kind { Pin = 0, IdentityAccount = 1, AddressBookContact = 2, Email = 3 };

QString conversationUri(const QString& conversationId);
QString invitationIdUri(const QString& invitationId);
// The PIN in lower case.
QString pinUri(const QString& pin);
// The PIN in upper case.
QString groupContactUri(const QString& pin);
// Empty for a kind outside 0 to 3.
QString userUri(int kind, const QString& value);
// The user prefix, or else the invitation prefix, followed by the uri's key.
QString canonicalUri(const QString& uri, bool asUser);

bool hasPrefix(const QString& text, const QString& prefix);
bool isRequestUri(const QString& uri);
bool isUserUri(const QString& uri);
// Exactly eight hexadecimal digits, either case.
bool isPin(const QString& text);
bool isEmailUri(const QString& text);
bool isPinUri(const QString& text);

QString userKey(const QString& uri);
QString pinFromUri(const QString& uri);
QString pinFromUserUri(const QString& uri);
QString pinFromGroupContactUri(const QString& uri);
QString invitationIdFromUri(const QString& uri);
QString conversationIdFromUri(const QString& uri);
// The uri without its first 20 characters when "/email/" occurs in it.
QString emailFromUri(const QString& uri);

}  // namespace pav::UserUri

#endif
