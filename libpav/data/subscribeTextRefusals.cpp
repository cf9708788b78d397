#include "pav/detail/subscribeTextRefusals.h"

namespace pav::detail {

void subscribeTextRefusals(JsonPipe& pipe, QObject* receiver, const QString& message, const char* uriMember,
                           const char* textMember, const TextRefused& refused) {
    pipe.subscribe(receiver, message,
                   [uriMember, textMember, refused](QObject*, const iface::JsonReaderAttribute& payload) {
                       const iface::JsonReaderNode answer = payload.toNode();
                       QString uri, text, error;
                       bool ping = false;
                       iface::JsonReaderAttribute(answer, uriMember).read(uri);
                       iface::JsonReaderAttribute(answer, textMember).read(text);
                       iface::JsonReaderAttribute(answer, "error").read(error);
                       iface::JsonReaderAttribute(answer, "ping").read(ping);
                       refused(uri, text, error, ping);
                   });
}

}  // namespace pav::detail
