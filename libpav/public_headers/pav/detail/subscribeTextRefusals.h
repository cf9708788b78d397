// A service's answer that it refused a text: the conversation's URI, the text and why, read from
// the answer's members of those names, and whether it was a Ping ("ping"), handed to the callback.
#ifndef PAV_DETAIL_SUBSCRIBETEXTREFUSALS_H
#define PAV_DETAIL_SUBSCRIBETEXTREFUSALS_H

#include "pav/JsonPipe.h"

#include <boost/function.hpp>

#include <QtCore/QString>

namespace pav::detail {

using TextRefused = boost::function<void(const QString& uri, const QString& text, const QString& error, bool ping)>;

void subscribeTextRefusals(JsonPipe& pipe, QObject* receiver, const QString& message, const char* uriMember,
                           const char* textMember, const TextRefused& refused);

}  // namespace pav::detail

#endif
