// Turns pictures upright: the angle a view turns a JPEG by to show it as its EXIF orientation asks,
// and quarter turns of a picture file in the background. A JPEG whose orientation entry lies in its
// first 256 bytes is turned by rewriting that entry; any other picture by turning its pixels, a JPEG
// then being brought upright by its EXIF orientation first and keeping its EXIF header with the
// orientation rewritten as upright.
#ifndef PAVUI_IMAGEROTATOR_H
#define PAVUI_IMAGEROTATOR_H

#include "platform/img/img.h"

#include <QtCore/QFuture>
#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>

namespace pavui {

class ImageRotator : public QObject {
    Q_OBJECT
public:
    explicit ImageRotator(QObject* parent = nullptr);
    ~ImageRotator() override;

    // Degrees as an angle of img_rotate_ortho (radians in 16.16 fixed point); 0 for no quarter turn.
    static std::int32_t rotationAngle(int degrees);
    static std::int32_t imgLibAngle(int degrees) { return rotationAngle(degrees); }
    // Decodes the file into the descriptor; true on success.
    static bool loadImage(img_lib_t library, const QString& path, img_t* image);

    // Clockwise degrees (0, 90, 180 or 270) a view turns the picture by to show it upright, read
    // from an orientation entry in the file's first 256 bytes; 0 for anything else.
    static float displayRotation(const QString& path);
    static float exifRotation(const QString& path) { return displayRotation(path); }
    // The orientation entry of the file's first 256 bytes: its value, the file offset of the value
    // and the header's byte order. Without one: 1, offset -1.
    static int readExifOrientation(const QString& path, int* offset, bool* bigEndian);
    // Writes the value over the two bytes at the offset; false for a negative offset, an offset
    // past the file's end or a failed write.
    static bool writeExifOrientation(const QString& path, int offset, bool bigEndian, int value);

    // The folder that paths written relative to the application ("../../../../") stand for,
    // "/accounts/1000/" below the sysroot ($ZEL_SYSROOT as it is when asked) unless set otherwise;
    // an empty root sets it back.
    static QString accountsRoot();
    static void setAccountsRoot(const QString& root);

    // Turns the file clockwise in place on the thread pool; rotationCompleted follows on this
    // object's thread. A turn that is no multiple of 90 leaves the file untouched and succeeds. A
    // rotation started before the last one ended replaces it as the one reported.
    void rotate(const QString& path, int degrees);
    // The same, on the calling thread.
    static bool rotateFile(const QString& path, int degrees);

signals:
    void rotationCompleted(bool success);

public slots:
    void onRotationCompleted();

private:
    static QString st_accountsRoot;
    QFuture<bool> m_future;
    QFutureWatcher<bool> m_watcher;
};

}  // namespace pavui

#endif
