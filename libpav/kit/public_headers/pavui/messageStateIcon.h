// The small icon of a chat message's state ("sent", "delivered", "read" …) in rows and bubbles.
#ifndef PAVUI_MESSAGESTATEICON_H
#define PAVUI_MESSAGESTATEICON_H

#include <QtCore/QUrl>

namespace pav {
class Message;
}

namespace pavui {

// Type and status as pav::MessageType and pav::MessageStatus; the empty URL when no icon fits.
QUrl messageStateIcon(int type, int status, bool incoming, bool showReceipts);
QUrl messageStateIcon(const pav::Message& message, bool showReceipts);

}  // namespace pavui

#endif
