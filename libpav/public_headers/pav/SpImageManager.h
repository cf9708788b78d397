// The pictures of the application platform: application icons by uri and profile-box entry pictures
// by item id, streamed from the core and fetched again when their icon id changes. UI thread only.
#ifndef PAV_SPIMAGEMANAGER_H
#define PAV_SPIMAGEMANAGER_H

#include "pav/ImageStreamer.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class JsonStream;
class SocialPlatformManager;
class StreamQueue;

class SpImageManager : public QObject {
public:
    using ImagePtr = ImageStreamer::ImagePtr;

    // Sends nothing.
    SpImageManager(QSharedPointer<JsonStream> stream, QSharedPointer<StreamQueue> queue,
                   QSharedPointer<SocialPlatformManager> manager);
    ~SpImageManager() override;
    SpImageManager(const SpImageManager&) = delete;
    SpImageManager& operator=(const SpImageManager&) = delete;

    // Tracked reads; null until the picture has arrived, after a "streamError" and for no icon id.
    ImagePtr profileBoxItemImage(const QString& itemId);
    ImagePtr tpaIcon(const QString& tpaUri);

    QString requestProfileBoxImageStream(const QString& itemId);
    QString requestTpaIconStream(const QString& tpaUri);
    QString profileBoxItemImageKey(const QString& itemId);
    QString tpaIconKey(const QString& tpaUri);

private:
    QSharedPointer<StreamQueue> m_queue;
    QSharedPointer<JsonStream> m_stream;
    QSharedPointer<SocialPlatformManager> m_manager;
    ImageStreamer m_itemImages;
    ImageStreamer m_tpaIcons;
};

}  // namespace pav

#endif
