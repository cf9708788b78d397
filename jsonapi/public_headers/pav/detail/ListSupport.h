// What the live collections share: the check of an incoming list message, the request sender, the
// log line of a malformed message and the process-wide request cookies.
#ifndef PAV_DETAIL_LISTSUPPORT_H
#define PAV_DETAIL_LISTSUPPORT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonPipe.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav::detail {

// The members of a list message besides "elements" that a handler reads.
enum ListMember { Last = 1, Cookie = 2, Bounds = 4 };

// Empty when the message's members have their types: "elements" an array of objects and, of those
// named, "last" a boolean, "cookie", "minId" and "maxId" texts (each may be absent); else what is
// wrong, by member name and element index, never by value.
QString listMessageProblem(const iface::JsonReaderNode& value, int members);

// The elements of a message (none when absent).
int elementCount(const iface::JsonReaderNode& value);

// Adds "type" and, when not empty, "id", and sends the request on the pipe.
// own: pav's own request, no tap of the user's (see Requests).
void sendListRequest(JsonPipe& pipe, const QSharedPointer<JsonWriter>& request, const QString& type, const QString& id,
                     bool own = false);

// True when listMessageProblem finds nothing; else logs, for example "LiveList category/: ignored
// malformed listAdd: element 2 of 3 is not an object".
bool wellFormed(const iface::JsonReaderNode& value, int members, const char* collection, const QString& type,
                const QString& id, const char* message);
void logMalformed(const char* collection, const QString& type, const QString& id, const char* message,
                  const QString& problem);

// A key as the cookie listeners hear it.
inline QString keyText(const QString& key) { return key; }
inline QString keyText(int key) { return QString::number(key); }

// A new request cookie of the process: the decimal text of a counter.
QString nextCookie();

}  // namespace pav::detail

#endif
