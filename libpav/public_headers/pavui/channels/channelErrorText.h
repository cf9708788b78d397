// What the user reads for a failure the core names on a channel or a post ("NetworkFailure",
// "AuthorizationFailure"...): one sentence saying why, or empty for a name it does not know.
#ifndef PAVUI_CHANNELERRORTEXT_H
#define PAVUI_CHANNELERRORTEXT_H

#include "pav/PostError.h"

#include <QtCore/QString>

namespace pavui {

QString channelErrorText(const QString& errorName);
// Why a post the user wrote was not published; empty while it is still on its way.
QString postFailureText(pav::PostError::Type reason);

}  // namespace pavui

#endif
