#include "pavui/ImageUtil.h"

#include "pav/FileSystemManager.h"
#include "pavui/ImageRotator.h"
#include "platform/img/img.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

#include <cmath>

namespace pavui {

namespace {

const int st_shrinkAttempts = 10;
const int st_avatarSide = 333;
const qint64 st_avatarBytes = 32768;

const QSet<QString>& commonFormats() {
    static const QSet<QString> formats{"GIF", "JPG", "JPEG", "PNG"};
    return formats;
}

const QSet<QString>& imageLibFormats() {
    static const QSet<QString> formats{"BMP",  "GIF", "JPG", "JPEG", "PNG", "SGI",  "RGB",
                                       "RGBA", "BW",  "TGA", "PCX",  "TIF", "TIFF", "WBMP"};
    return formats;
}

const QSet<QString>& qtFormats() {
    static const QSet<QString> formats{"BMP", "GIF", "JPG",  "JPEG", "MNG", "PNG", "PBM",
                                       "PGM", "PPM", "TIFF", "XBM",  "XPM", "SVG"};
    return formats;
}

QString workingFile(const char* name, const QString& extension) {
    return pav::FileSystemManager::transferDirectory() + QLatin1Char('/') + QLatin1String(name) + extension;
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    if (first.exists() && second.exists()) return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// Removes a working file unless it is the picture being worked on.
void removeUnless(const QString& path, const QString& picture) {
    if (!sameFile(path, picture)) QFile::remove(path);
}

// Encodes in the format the destination's suffix names; the destination is replaced only by a whole file.
bool save(const QImage& image, const QString& destination) {
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, QFileInfo(destination).suffix().toLower().toLatin1());
    return writer.write(image) && file.commit();
}

// Bytes, or the length of the Base64 text of the bytes; -1 when the file can't be opened.
qint64 measure(const QString& path, bool asBase64) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const qint64 size = file.size();
    return asBase64 ? (size + 2) / 3 * 4 : size;
}

// 90% of the limit, rounded down, for any limit.
qint64 nineTenths(qint64 limit) { return limit / 10 * 9 + limit % 10 * 9 / 10; }

// Scaled to the width when its long side is the width, else to the height.
QImage scaleLongSide(const QImage& image, int side) {
    return image.width() > image.height() ? image.scaledToWidth(side, Qt::SmoothTransformation)
                                          : image.scaledToHeight(side, Qt::SmoothTransformation);
}

}  // namespace

QString ImageUtil::imageFormat(const QString& path) {
    QFile file(path);
    QByteArray format;
    if (file.open(QIODevice::ReadOnly)) format = QImageReader(&file).format();
    if (!format.isEmpty()) return QString::fromLatin1(format).toUpper();
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

bool ImageUtil::isCommonFormat(const QString& path) { return commonFormats().contains(imageFormat(path)); }

bool ImageUtil::isImageLibFormat(const QString& path) { return imageLibFormats().contains(imageFormat(path)); }

bool ImageUtil::isQtFormat(const QString& path) { return qtFormats().contains(imageFormat(path)); }

bool ImageUtil::canDisplay(const QString& path) {
    return isCommonFormat(path) && !wm::rillwork::Image(QUrl::fromLocalFile(path)).isNull();
}

bool ImageUtil::canDecode(const QString& path) {
    if (!isImageLibFormat(path)) return false;
    img_lib_t library = nullptr;
    if (img_lib_attach(&library) != IMG_ERR_OK) return false;
    img_t image = {};
    const bool loaded = ImageRotator::loadImage(library, path, &image);
    if (loaded) img_free(&image);
    img_lib_detach(library);
    return loaded;
}

QImage ImageUtil::fitWithin(const QImage& image, int maxWidth, int maxHeight) {
    const qint64 width = image.width(), height = image.height();
    if (image.isNull()) return QImage();
    const bool byHeight = width > maxWidth ? qint64(maxWidth) * height / width > maxHeight
                                           : height > maxHeight && qint64(maxHeight) * width / height <= maxWidth;
    if (width <= maxWidth && height <= maxHeight) return image.copy();
    return byHeight ? image.scaledToHeight(maxHeight, Qt::SmoothTransformation)
                    : image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
}

bool ImageUtil::scaleDownFile(const QString& source, const QString& destination, int maxWidth, int maxHeight) {
    const QImage image(source);
    if (image.width() <= maxWidth && image.height() <= maxHeight) return false;
    return save(fitWithin(image, maxWidth, maxHeight), destination);
}

bool ImageUtil::shrinkFileToSize(const QString& source, const QString& destination, qint64 maxBytes, bool asBase64) {
    qint64 size = measure(source, asBase64);
    if (size < 0 || size <= maxBytes) return false;
    const QImage image(source);
    removeUnless(destination, source);
    if (!save(image, destination)) return false;
    size = measure(destination, asBase64);
    if (size <= maxBytes) return true;
    // Bisects the share of the area kept.
    const int longSide = qMax(image.width(), image.height());
    float low = 0, high = 1, share = 1;
    int lastSide = longSide;
    for (int attempt = 1; attempt <= st_shrinkAttempts; ++attempt) {
        removeUnless(destination, source);
        (size <= maxBytes ? low : high) = share;
        share = (low + high) / 2;
        const int side = qMax(1, int(float(longSide) * std::sqrt(share)));
        if (!save(scaleLongSide(image, side), destination)) return false;
        size = measure(destination, asBase64);
        if (side == lastSide) break;
        lastSide = side;
        if (size <= maxBytes && size >= nineTenths(maxBytes)) break;
    }
    return size >= 0 && size <= maxBytes;
}

bool ImageUtil::scaleAndShrinkFile(const QString& source, const QString& destination, int maxWidth, int maxHeight,
                                   qint64 maxBytes, bool asBase64) {
    if (!scaleDownFile(source, destination, maxWidth, maxHeight))
        return shrinkFileToSize(source, destination, maxBytes, asBase64);
    shrinkFileToSize(destination, destination, maxBytes, asBase64);
    return true;
}

QString ImageUtil::safePicture(QString path, int maxWidth, int maxHeight, qint64 maxBytes, bool gifAllowed) {
    const QString original = path;
    const QImage image(path);
    QString format = imageFormat(path);
    if (image.isNull() || format.isEmpty()) return QString();
    const bool isGif = format.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0;
    if ((isGif && !gifAllowed) || !commonFormats().contains(format)) {
        const bool toPng = isGif || format.compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0;
        const QString extension = QLatin1String(toPng ? "png" : "jpg");
        const QString copy = workingFile("pavSafePicture.", extension);
        // The picture may be that copy itself: it is loaded, and replaced only by a whole file.
        removeUnless(copy, path);
        if (save(image, copy)) {
            path = copy;
            format = extension;
        }
    }
    const bool gifNow = format.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0;
    const QString scaled = workingFile("pavResizedAvatar.", gifNow ? QStringLiteral("png") : format);
    removeUnless(scaled, path);
    if (scaleAndShrinkFile(path, scaled, maxWidth, maxHeight, maxBytes, false)) {
        removeUnless(path, original);
        path = scaled;
    }
    return canDecode(path) && canDisplay(path) ? path : QString();
}

QString ImageUtil::avatarPicture(const QString& path) {
    return safePicture(path, st_avatarSide, st_avatarSide, st_avatarBytes, true);
}

}  // namespace pavui
