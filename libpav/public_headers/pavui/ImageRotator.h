// Turns a picture file by quarter turns in the background and writes it back. A JPEG is first
// brought upright by its EXIF orientation, turned, and keeps its EXIF header with the orientation
// rewritten as upright.
#ifndef PAVUI_IMAGEROTATOR_H
#define PAVUI_IMAGEROTATOR_H

#include "platform/img/img.h"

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
    // Decodes the file into the descriptor; true on success.
    static bool loadImage(img_lib_t library, const QString& path, img_t* image);
    // Turns the file clockwise in place; the work runs on its own thread and rotationCompleted
    // follows on this object's thread. A turn of 0 leaves the file untouched and succeeds.
    void rotate(const QString& path, int degrees);
    // The same, on the calling thread.
    static bool rotateFile(const QString& path, int degrees);

signals:
    void rotationCompleted(bool success);

public slots:
    void onRotationCompleted();

private:
    bool m_success = false;
};

}  // namespace pavui

#endif
