#include "pav/detail/ListSupport.h"

#include "pav/detail/HandlerTable.h"

#include "pav/JsonWriter.h"
#include "pav/Log.h"

namespace pav::detail {

namespace {

// True when the member is there with a type other than the one read by `ofType`.
template <class Wanted>
bool presentWithOtherType(const iface::JsonReaderAttribute& member) {
    Wanted wanted{};
    if (member.read(wanted)) return false;
    int number = 0;
    bool flag = false;
    QString text;
    return member.read(number) || member.read(flag) || member.read(text) || member.toNode().found();
}

}  // namespace

QString listMessageProblem(const iface::JsonReaderNode& value, int members) {
    if ((members & Last) && presentWithOtherType<bool>(iface::JsonReaderAttribute(value, "last")))
        return QStringLiteral("last is not a boolean");
    struct Text {
        ListMember member;
        const char* name;
    };
    for (const Text& text : {Text{Cookie, "cookie"}, Text{Bounds, "minId"}, Text{Bounds, "maxId"}})
        if ((members & text.member) && presentWithOtherType<QString>(iface::JsonReaderAttribute(value, text.name)))
            return QStringLiteral("%1 is not text").arg(QLatin1String(text.name));
    const iface::JsonReaderAttribute elements(value, "elements");
    const iface::JsonReaderNode array = elements.toNode();
    if (!array.found()) {
        int number = 0;
        bool flag = false;
        QString text;
        if (elements.read(number) || elements.read(flag) || elements.read(text))
            return QStringLiteral("elements is not an array");
        return QString();
    }
    const int n = array.length();
    for (int i = 0; i < n; ++i)
        if (!iface::JsonReaderAttribute(array, i).toNode().found())
            return QStringLiteral("element %1 of %2 is not an object").arg(i).arg(n);
    return QString();
}

int elementCount(const iface::JsonReaderNode& value) {
    return iface::JsonReaderAttribute(value, "elements").toNode().length();
}

void sendListRequest(JsonPipe& pipe, const QSharedPointer<JsonWriter>& request, const QString& type, const QString& id,
                     bool own) {
    request->addAttribute(QStringLiteral("type"), type);
    if (!id.isEmpty()) request->addAttribute(QStringLiteral("id"), id);
    if (own)
        pipe.requests().sendOwn(request);
    else
        pipe.requests().send(request);
}

bool wellFormed(const iface::JsonReaderNode& value, int members, const char* collection, const QString& type,
                const QString& id, const char* message) {
    const QString problem = listMessageProblem(value, members);
    if (problem.isEmpty()) return true;
    logMalformed(collection, type, id, message, problem);
    return false;
}

void logMalformed(const char* collection, const QString& type, const QString& id, const char* message,
                  const QString& problem) {
    PAV_LOG(2).noquote() << QStringLiteral("%1 %2/%3: ignored malformed %4: %5")
                                .arg(QLatin1String(collection), type, id, QLatin1String(message), problem);
}

void logUntyped(const iface::JsonReaderAttribute& message) {
    PAV_LOG(2) << (message.key().name ? message.key().name : "?") << " without a list type";
}

QString nextCookie() {
    static int st_counter = 0;
    return QString::number(++st_counter);
}

}  // namespace pav::detail
