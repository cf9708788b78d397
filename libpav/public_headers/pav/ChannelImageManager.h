// Channel pictures: a channel's by channel URI, a published post's for a wanted size and a pending
// post's. Web pictures ("http" and "https") are downloaded, local files read, and anything else
// shows the default channel picture. Lookups never give a null picture. UI thread only.
#ifndef PAV_CHANNELIMAGEMANAGER_H
#define PAV_CHANNELIMAGEMANAGER_H

#include "iface/ObservableValueImpl.h"
#include "iface/WeakReferenceCache.h"
#include "pav/ImageTrackerObservableValue.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class ChannelManager;
class ImageDownloadManager;

class ChannelImageManager {
public:
    using ImagePtr = QSharedPointer<wm::rillwork::Image>;
    using FileImage = iface::ObservableValueImpl<ImagePtr>;
    using FileCache = iface::WeakReferenceCache<QString, FileImage>;

    // The side of the square channel pictures are downloaded for.
    static const int channelSide = 720;

    explicit ChannelImageManager(QSharedPointer<ChannelManager> channels);
    virtual ~ChannelImageManager();
    ChannelImageManager(const ChannelImageManager&) = delete;
    ChannelImageManager& operator=(const ChannelImageManager&) = delete;

    ImagePtr channelImage(const QString& channelUri);
    // For a square of size pixels.
    ImagePtr postImage(const QString& channelUri, const QString& postId, int size);
    ImagePtr pendingPostImage(const QString& postId);

    ImageDownloadManager& downloads() const { return *m_downloads; }

private:
    QExplicitlySharedDataPointer<FileImage> createChannelFileImage(const QString& path);
    QExplicitlySharedDataPointer<FileImage> createPendingPostFileImage(const QString& path);
    // An entry holding the file's picture, or the fallback's current one.
    static QExplicitlySharedDataPointer<FileImage> prv_fileImage(const QString& path,
                                                                 ImageTrackerObservableValue& fallback);
    // The file's picture when the file exists, else the fallback.
    static ImagePtr loadFileImage(const QString& path, const ImagePtr& fallback);

    QSharedPointer<ChannelManager> m_channels;
    QSharedPointer<ImageDownloadManager> m_downloads;
    QExplicitlySharedDataPointer<ImageTrackerObservableValue> m_channelDefault;
    QExplicitlySharedDataPointer<ImageTrackerObservableValue> m_postDefault;
    FileCache m_channelFiles;
    FileCache m_pendingPostFiles;
};

}  // namespace pav

#endif
