#include "pav/GroupRequest.h"

namespace pav {

QSharedPointer<JsonWriter> groupRequest(const char* name) {
    return QSharedPointer<JsonWriter>(new JsonWriter(QString::fromLatin1(name), QStringLiteral("tuq-pps")));
}

void sendGroupRequest(const ListApiMultiplexer& multiplexer, const char* name, GroupRequestMembers members) {
    const QSharedPointer<JsonWriter> request = groupRequest(name);
    for (const auto& member : members) request->addAttribute(QString::fromLatin1(member.first), member.second);
    sendToPipe(multiplexer, request);
}

}  // namespace pav
