// Whether a picture file can be used as it is and, when not, a copy in a common format within a size
// and a byte limit. Copies are the transfer folder's "pavSafePicture" (converted) and
// "pavResizedAvatar" (scaled or shrunk) files, each written whole under its name or not at all.
// Files are measured in bytes or as the length of their Base64 text. UI thread.
#ifndef PAVUI_IMAGEUTIL_H
#define PAVUI_IMAGEUTIL_H

#include <QtCore/QString>
#include <QtGui/QImage>

namespace pavui {

class ImageUtil {
public:
    // The format Qt's reader finds in the file's content, else the name's suffix; upper case.
    static QString imageFormat(const QString& path);
    // GIF, JPG, JPEG and PNG.
    static bool isCommonFormat(const QString& path);
    static bool isImageLibFormat(const QString& path);
    static bool isQtFormat(const QString& path);
    // A common format the UI can show.
    static bool canDisplay(const QString& path);
    // A format of the image library, which decodes the file.
    static bool canDecode(const QString& path);

    // The image scaled down smoothly, aspect kept, to fit the box; a copy when it fits.
    static QImage fitWithin(const QImage& image, int maxWidth, int maxHeight);
    // Writes the source scaled down to fit the box (format from the destination's suffix); false,
    // writing nothing, when it fits already.
    static bool scaleDownFile(const QString& source, const QString& destination, int maxWidth, int maxHeight);
    // Writes the source scaled down until the destination's size is within maxBytes, trying to use
    // at least 90% of it; false, writing nothing, when the source is unreadable or within the limit.
    // Otherwise whether the destination ends within the limit. The source may be the destination.
    static bool shrinkFileToSize(const QString& source, const QString& destination, qint64 maxBytes, bool asBase64);
    // Scales down, then shrinks the scaled copy (true once scaled); or shrinks the source.
    static bool scaleAndShrinkFile(const QString& source, const QString& destination, int maxWidth, int maxHeight,
                                   qint64 maxBytes, bool asBase64);
    // A usable picture within the limits: the path itself or a working copy; "" when none can be made.
    static QString safePicture(QString path, int maxWidth, int maxHeight, qint64 maxBytes, bool gifAllowed);
    // The picture as an avatar: at most 333 by 333 pixels and 32768 bytes, GIF kept.
    static QString avatarPicture(const QString& path);
};

// ImageUtil::shrinkFileToSize.
inline bool shrinkImageFile(const QString& source, const QString& destination, qint64 maxBytes, bool asBase64) {
    return ImageUtil::shrinkFileToSize(source, destination, maxBytes, asBase64);
}

}  // namespace pavui

#endif
