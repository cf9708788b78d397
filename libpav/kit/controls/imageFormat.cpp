#include "pavui/imageFormat.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

namespace pavui {

QString imageFormat(const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return QString();
    QImageReader reader(&buffer);
    return QString::fromLatin1(reader.format());
}

}  // namespace pavui
