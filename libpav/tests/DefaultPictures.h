// Test helper: an asset folder holding the default pictures of the picture managers, made the
// program's asset folder while it lives; and a short description of a picture for expectations.
#ifndef PAV_LIBPAV_TESTS_DEFAULTPICTURES_H
#define PAV_LIBPAV_TESTS_DEFAULTPICTURES_H

#include "platform/rillwork/Image.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSharedPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

namespace pav::test {

class DefaultPictures {
public:
    // Without files: an asset folder where every default is missing.
    explicit DefaultPictures(bool withFiles = true) : m_previous(qgetenv("PAV_ASSET_DIR")) {
        if (withFiles) prv_write();
        qputenv("PAV_ASSET_DIR", m_dir.path().toUtf8());
    }
    ~DefaultPictures() { qputenv("PAV_ASSET_DIR", m_previous); }
    DefaultPictures(const DefaultPictures&) = delete;
    DefaultPictures& operator=(const DefaultPictures&) = delete;

private:
    void prv_write() {
        for (const char* name : {"images/defaultAvatar.png", "images/LiveCovers/default_avatar.png",
                                 "images/Channels/defaultChannel.png"}) {
            const QString path = m_dir.filePath(QString::fromLatin1(name));
            QDir().mkpath(QFileInfo(path).path());
            QImage(4, 4, QImage::Format_RGB32).save(path);
        }
    }

    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// "null" for no pointer, the source of a loaded file or asset, the size of decoded bytes, else "empty".
inline QString describe(const QSharedPointer<wm::rillwork::Image>& picture) {
    if (!picture) return QStringLiteral("null");
    if (!picture->source().isEmpty()) return picture->source().toString();
    if (picture->width() >= 0) return QStringLiteral("%1x%2").arg(picture->width()).arg(picture->height());
    return QStringLiteral("empty");
}

}  // namespace pav::test

#endif
