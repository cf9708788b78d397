#include "pavui/ImageRotator.h"

#include "pav/Log.h"
#include "pavui/ExifHeader.h"
#include "platform/img/ExifDataHelper.h"
#include "platform/sysroot/sysroot.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <cstdio>
#include <memory>

namespace pavui {

namespace {

struct AngleRow {
    int degrees;
    std::int32_t angle;
};

// Each angle in radians times 65536, the fraction dropped.
const AngleRow st_angles[] = {{90, 102943},   {-270, 102943}, {180, 205887},
                              {-180, 205887}, {270, 308831},  {-90, 308831}};

// Orientation values by the clockwise quarter turns they show the stored pixels with; the mirrored
// ones with the pixels flipped left to right first.
const int st_turned[4] = {1, 6, 3, 8};
const int st_mirroredTurned[4] = {2, 7, 4, 5};
const int st_headSize = 256;

// The orientation that shows the picture as it was shown, turned clockwise by quarterTurns more.
int turnedOrientation(int orientation, int quarterTurns) {
    for (const int* row : {st_turned, st_mirroredTurned})
        for (int i = 0; i < 4; ++i)
            if (row[i] == orientation) return row[(i + quarterTurns) % 4];
    // Not a valid orientation: the pixels are shown as stored.
    return st_turned[quarterTurns % 4];
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The encoded JPEG carrying the EXIF block of the file at path with its orientation set to upright;
// other pictures as they are.
QByteArray withExif(const QByteArray& encoded, const QString& path) {
    zel::img::ExifDataHelper exif = zel::img::ExifDataHelper::fromFile(QFile::encodeName(path).toStdString());
    if (!exif) return encoded;
    exif.setOrientation(1);
    const std::string block = exif.block();
    std::string out;
    if (block.empty() || !zel::img::ExifDataHelper::splice(encoded.toStdString(), block, out)) return encoded;
    return QByteArray::fromStdString(out);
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

QString ImageRotator::st_accountsRoot;

ImageRotator::ImageRotator(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &ImageRotator::onRotationCompleted);
}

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

float ImageRotator::displayRotation(const QString& path) {
    ExifHeader header;
    header.orientation = readExifOrientation(path, &header.orientationOffset, &header.bigEndian);
    return float(header.uprightDegrees());
}

int ImageRotator::readExifOrientation(const QString& path, int* offset, bool* bigEndian) {
    QFile file(path);
    const QByteArray head = !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.read(st_headSize) : QByteArray();
    ExifHeader header;
    if (head.size() == st_headSize) header = ExifHeader::readHead(head);
    *offset = header.orientationOffset;
    *bigEndian = header.bigEndian;
    return header.orientationOffset < 0 ? 1 : header.orientation;
}

bool ImageRotator::writeExifOrientation(const QString& path, int offset, bool bigEndian, int value) {
    if (offset < 0 || QFileInfo(path).size() < qint64(offset) + 2) return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(QFile::encodeName(path).constData(), "r+b"),
                                                               &std::fclose);
    if (!file || std::fseek(file.get(), offset, SEEK_SET) != 0) return false;
    const char bytes[2] = {char(bigEndian ? 0 : value), char(bigEndian ? value : 0)};
    return std::fwrite(bytes, 1, 2, file.get()) == 2 && std::fflush(file.get()) == 0;
}

// Below the phone's sysroot, read when asked, as its other fixed paths.
QString ImageRotator::accountsRoot() {
    return st_accountsRoot.isEmpty() ? QString::fromStdString(zel::sysroot::path("/accounts/1000/")) : st_accountsRoot;
}

void ImageRotator::setAccountsRoot(const QString& root) { st_accountsRoot = root; }

bool ImageRotator::rotateFile(const QString& path, int degrees) {
    if (rotationAngle(degrees) == 0) return QFileInfo(path).isFile();
    int offset = -1;
    bool bigEndian = false;
    const int orientation = readExifOrientation(path, &offset, &bigEndian);
    const int quarterTurns = (degrees % 360 + 360) % 360 / 90;
    if (offset >= 0 && writeExifOrientation(path, offset, bigEndian, turnedOrientation(orientation, quarterTurns)))
        return true;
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
    return out.open(QIODevice::WriteOnly) && out.write(withExif(encoded, path)) >= 0 && out.commit();
}

void ImageRotator::rotate(const QString& path, int degrees) {
    const QString local = QString(path).replace(QStringLiteral("../../../../"), accountsRoot());
    m_future = QtConcurrent::run([local, degrees] {
        // The pool's thread goes back at the priority it came with.
        QThread* const thread = QThread::currentThread();
        const QThread::Priority priority = thread->priority();
        thread->setPriority(QThread::LowPriority);
        const bool success = rotateFile(local, degrees);
        thread->setPriority(priority == QThread::InheritPriority ? QThread::NormalPriority : priority);
        return success;
    });
    m_watcher.setFuture(m_future);
}

void ImageRotator::onRotationCompleted() {
    const bool success = m_future.isFinished() && m_future.resultCount() > 0 && m_future.result();
    if (!success) {
        PAV_LOG(pav::LogFilter::Warning) << "Rotation failed";
    }
    emit rotationCompleted(success);
}

}  // namespace pavui
