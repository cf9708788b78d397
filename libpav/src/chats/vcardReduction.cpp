#include "pavui/chats/vcardReduction.h"

#include "pav/FileSystemManager.h"
#include "pavui/ImageUtil.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryFile>
#include <QtGui/QImageReader>

namespace pavui {

namespace {

const QByteArray st_photoLine = QByteArrayLiteral("\r\nPHOTO;");
const QByteArray st_longEncoding = QByteArrayLiteral("ENCODING=BASE64");
const QByteArray st_shortEncoding = QByteArrayLiteral("ENCODING=B");

// Removes the work file and its shrunk copy on every way out.
struct WorkFiles {
    QString work;
    QString target;
    ~WorkFiles() {
        if (!work.isEmpty()) QFile::remove(work);
        if (!target.isEmpty()) QFile::remove(target);
    }
};

// The transfer folder of the identifier's last non-empty segment; "" when there is none.
QString transferFolder(const QString& transferId) {
    const QStringList segments = transferId.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : pav::FileSystemManager::sharedTransferDirectory(segments.last());
}

// The photo's bytes in a fresh file of the folder; its path, or "" when it cannot be written whole.
QString writeWorkFile(const QString& folder, const QByteArray& photo) {
    QTemporaryFile file(folder + QStringLiteral("/resizedVcardAvatarXXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) return QString();
    const bool written = file.write(photo) == photo.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(file.fileName());
        return QString();
    }
    return file.fileName();
}

}  // namespace

QByteArray vcardWithoutPhoto(const QByteArray& vcard) {
    const int start = vcard.indexOf(st_photoLine);
    if (start < 0) return vcard;
    const int end = vcard.indexOf('\r', start + 1);
    return end < 0 ? vcard.left(start) : vcard.left(start) + vcard.mid(end);
}

QByteArray vcardWithShortPhotoEncoding(const QByteArray& vcard) {
    const int at = vcard.indexOf(st_longEncoding);
    if (at < 0) return vcard;
    return vcard.left(at) + st_shortEncoding + vcard.mid(at + st_longEncoding.size());
}

QByteArray vcardWithPhotoWithin(const QByteArray& vcard, int maxBytes, const QString& transferId) {
    if (vcard.size() <= maxBytes) return vcard;
    int encoding = vcard.indexOf(st_longEncoding);
    if (encoding < 0) encoding = vcard.indexOf(st_shortEncoding);
    if (encoding < 0) return vcard;
    const int colon = vcard.indexOf(':', encoding);
    if (colon < 0) return vcard;
    const int end = vcard.indexOf('\r', colon + 2);
    const QByteArray photoText = end < 0 ? vcard.mid(colon + 1) : vcard.mid(colon + 1, end - colon - 1);
    const QString folder = transferFolder(transferId);
    if (folder.isEmpty()) return vcard;
    WorkFiles files;
    files.work = writeWorkFile(folder, QByteArray::fromBase64(photoText));
    if (files.work.isEmpty()) return vcard;
    QString format = QString::fromLatin1(QImageReader::imageFormat(files.work));
    if (format.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0) format = QStringLiteral("png");
    const qint64 budget = qint64(maxBytes) - vcard.size() + photoText.size();
    if (budget <= 0) return vcard;
    files.target = files.work + QLatin1Char('.') + format;
    if (!shrinkImageFile(files.work, files.target, budget, true)) return vcard;
    QFile shrunk(files.target);
    if (!shrunk.open(QIODevice::ReadOnly)) return vcard;
    const QByteArray photo = shrunk.readAll().toBase64();
    return vcard.left(colon + 1) + photo + (end < 0 ? QByteArray() : vcard.mid(end));
}

}  // namespace pavui
