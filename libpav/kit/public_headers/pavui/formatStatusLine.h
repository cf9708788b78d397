// A person's one-line status under their name: a custom status with the now-playing or personal
// message, else the first of those present, else "Available" or "Busy". Reads the locale.
#ifndef PAVUI_FORMATSTATUSLINE_H
#define PAVUI_FORMATSTATUSLINE_H

#include <QtCore/QString>

namespace pavui {

QString formatStatusLine(const QString& personalMessage, const QString& currentStatus, const QString& nowPlayingMessage,
                         bool showBusy);

}  // namespace pavui

#endif
