// The format name of encoded picture bytes ("png", "jpeg" ...), read from memory; empty when no
// image reader recognises them.
#ifndef PAVUI_IMAGEFORMAT_H
#define PAVUI_IMAGEFORMAT_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pavui {

QString imageFormat(const QByteArray& bytes);

}  // namespace pavui

#endif
