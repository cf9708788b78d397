#include "pav/ChannelImageManager.h"

#include "iface/ObservableTracker.h"
#include "iface/WritableObservableValue.h"
#include "pav/ChannelManager.h"
#include "pav/ImageDownloadManager.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace pav {

namespace {

const char* const st_defaultChannel = "asset:///images/Channels/defaultChannel.png";

QExplicitlySharedDataPointer<ImageTrackerObservableValue> defaultValue() {
    return QExplicitlySharedDataPointer<ImageTrackerObservableValue>(
        new ImageTrackerObservableValue(QString::fromLatin1(st_defaultChannel)));
}

// Never null: an empty picture should the default have none.
ChannelImageManager::ImagePtr current(const iface::ObservableValueImpl<ChannelImageManager::ImagePtr>& value) {
    const ChannelImageManager::ImagePtr picture = value.get();
    return picture ? picture : ChannelImageManager::ImagePtr(new wm::rillwork::Image);
}

bool downloaded(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

ChannelImageManager::ChannelImageManager(QSharedPointer<ChannelManager> channels)
    : m_channels(std::move(channels)),
      m_downloads(new ImageDownloadManager),
      m_channelDefault(defaultValue()),
      m_postDefault(defaultValue()),
      m_channelFiles([this](const QString& path) { return createChannelFileImage(path); }),
      m_pendingPostFiles([this](const QString& path) { return createPendingPostFileImage(path); }) {}

ChannelImageManager::~ChannelImageManager() = default;

ChannelImageManager::ImagePtr ChannelImageManager::channelImage(const QString& channelUri) {
    const QUrl url(m_channels->channel(channelUri).imagePath());
    if (downloaded(url)) return m_downloads->image(url, channelSide, channelSide);
    // Read untracked: a computation does not follow the file.
    if (url.scheme() == QLatin1String("file")) return current(*m_channelFiles.get(url.path()));
    // The default's file loads after the first look: a page that showed none yet follows it.
    iface::ObservableTracker::noteRead(m_channelDefault.data());
    return current(*m_channelDefault);
}

ChannelImageManager::ImagePtr ChannelImageManager::postImage(const QString& channelUri, const QString& postId,
                                                             int size) {
    const QString url = m_channels->post(channelUri, postId).imageUrlForSize(size);
    if (!url.isEmpty()) return m_downloads->image(QUrl(url), size, size);
    iface::ObservableTracker::noteRead(m_postDefault.data());
    return current(*m_postDefault);
}

ChannelImageManager::ImagePtr ChannelImageManager::pendingPostImage(const QString& postId) {
    const QUrl url(m_channels->pendingPost(postId).imagePath());
    return current(*m_pendingPostFiles.get(url.path()));
}

QExplicitlySharedDataPointer<ChannelImageManager::FileImage> ChannelImageManager::createChannelFileImage(
    const QString& path) {
    return prv_fileImage(path, *m_channelDefault);
}

QExplicitlySharedDataPointer<ChannelImageManager::FileImage> ChannelImageManager::createPendingPostFileImage(
    const QString& path) {
    return prv_fileImage(path, *m_postDefault);
}

QExplicitlySharedDataPointer<ChannelImageManager::FileImage> ChannelImageManager::prv_fileImage(
    const QString& path, ImageTrackerObservableValue& fallback) {
    iface::ObservableTracker::noteRead(&fallback);
    return QExplicitlySharedDataPointer<FileImage>(
        new iface::WritableObservableValue<ImagePtr>(loadFileImage(path, current(fallback))));
}

ChannelImageManager::ImagePtr ChannelImageManager::loadFileImage(const QString& path, const ImagePtr& fallback) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return fallback;
    return ImagePtr(new wm::rillwork::Image(QUrl::fromLocalFile(path)));
}

}  // namespace pav
