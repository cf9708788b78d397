// The requests of the UI to the groups service: one message each on the groups pipe "tuq-pps".
#ifndef PAV_GROUPREQUEST_H
#define PAV_GROUPREQUEST_H

#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <initializer_list>
#include <utility>

namespace pav {

using GroupRequestMembers = std::initializer_list<std::pair<const char*, QString>>;

QSharedPointer<JsonWriter> groupRequest(const char* name);
// The request with its text members in the order given, sent at once.
void sendGroupRequest(const ListApiMultiplexer& multiplexer, const char* name, GroupRequestMembers members);

}  // namespace pav

#endif
