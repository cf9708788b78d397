#include "pavui/ImageRotator.h"

#include "pav/Log.h"
#include "pavui/ExifHeader.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

namespace pavui {

namespace {

struct AngleRow {
    int degrees;
    std::int32_t angle;
};

// Each angle in radians times 65536, the fraction dropped.
const AngleRow st_angles[] = {{90, 102943},   {-270, 102943}, {180, 205887},
                              {-180, 205887}, {270, 308831},  {-90, 308831}};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The encoded picture with the EXIF segment of the original put back after the start marker,
// its orientation set to upright.
QByteArray withExif(const QByteArray& encoded, const QByteArray& original, const ExifHeader& exif) {
    if (exif.segment < 0 || !encoded.startsWith("\xFF\xD8")) return encoded;
    QByteArray segment = original.mid(exif.segment, exif.segmentSize);
    if (exif.orientationOffset >= 0) {
        const int at = exif.orientationOffset - exif.segment;
        segment[at] = char(exif.bigEndian ? 0 : 1);
        segment[at + 1] = char(exif.bigEndian ? 1 : 0);
    }
    return encoded.left(2) + segment + encoded.mid(2);
}

// Turns the decoded picture and encodes it in the file's format through a file of the same suffix.
QByteArray turnAndEncode(img_lib_t library, img_t& source, std::int32_t angle, const QString& suffix) {
    img_t turned = {};
    if (img_rotate_ortho(&source, &turned, angle) != IMG_ERR_OK) return QByteArray();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/turned.") + suffix;
    QByteArray encoded;
    if (dir.isValid() && img_write_file(library, path.toUtf8().constData(), &turned) == IMG_ERR_OK)
        encoded = readAll(path);
    img_free(&turned);
    return encoded;
}

}  // namespace

ImageRotator::ImageRotator(QObject* parent) : QObject(parent) {}

ImageRotator::~ImageRotator() = default;

std::int32_t ImageRotator::rotationAngle(int degrees) {
    const int r = degrees % 360;
    for (const AngleRow& row : st_angles)
        if (row.degrees == r) return row.angle;
    return 0;
}

bool ImageRotator::loadImage(img_lib_t library, const QString& path, img_t* image) {
    image->flags = 0;
    return img_load_file(library, path.toUtf8().constData(), nullptr, image) == 0;
}

bool ImageRotator::rotateFile(const QString& path, int degrees) {
    if (rotationAngle(degrees) == 0) return QFileInfo(path).isFile();
    const QByteArray original = readAll(path);
    const ExifHeader exif = ExifHeader::read(original);
    const std::int32_t angle = rotationAngle(degrees + exif.uprightDegrees());
    img_lib_t library = nullptr;
    if (img_lib_attach(&library) != IMG_ERR_OK) return false;
    img_t image = {};
    QByteArray encoded;
    if (loadImage(library, path, &image)) {
        if (angle != 0) {
            encoded = turnAndEncode(library, image, angle, QFileInfo(path).suffix());
        } else {
            // The EXIF turn and the asked one cancel out: only the orientation changes.
            encoded = original;
            encoded.remove(exif.segment, exif.segmentSize);
        }
        img_free(&image);
    }
    img_lib_detach(library);
    if (encoded.isEmpty()) return false;
    // Written whole or not at all.
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(withExif(encoded, original, exif)) >= 0 && out.commit();
}

void ImageRotator::rotate(const QString& path, int degrees) {
    // The rotator may go first: the result lives with the thread.
    const QSharedPointer<bool> success(new bool(false));
    QThread* const worker = QThread::create([success, path, degrees] { *success = rotateFile(path, degrees); });
    connect(worker, &QThread::finished, this, [this, success] {
        m_success = *success;
        onRotationCompleted();
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void ImageRotator::onRotationCompleted() {
    if (!m_success) {
        PAV_LOG(pav::LogFilter::Warning) << "Rotation failed";
    }
    emit rotationCompleted(m_success);
}

}  // namespace pavui
