#include "pav/SpImageManager.h"

#include "pav/JsonStream.h"
#include "pav/SocialPlatformManager.h"

namespace pav {

SpImageManager::SpImageManager(QSharedPointer<JsonStream> stream, QSharedPointer<StreamQueue> queue,
                               QSharedPointer<SocialPlatformManager> manager)
    : m_queue(std::move(queue)),
      m_stream(std::move(stream)),
      m_manager(std::move(manager)),
      m_itemImages(
          m_stream, m_queue, [this](const QString& key) { return requestProfileBoxImageStream(key); },
          [this](const QString& key) { return profileBoxItemImageKey(key); }),
      m_tpaIcons(
          m_stream, m_queue, [this](const QString& key) { return requestTpaIconStream(key); },
          [this](const QString& key) { return tpaIconKey(key); }) {}

SpImageManager::~SpImageManager() = default;

SpImageManager::ImagePtr SpImageManager::profileBoxItemImage(const QString& itemId) {
    return m_itemImages.image(itemId);
}

SpImageManager::ImagePtr SpImageManager::tpaIcon(const QString& tpaUri) { return m_tpaIcons.image(tpaUri); }

QString SpImageManager::requestProfileBoxImageStream(const QString& itemId) {
    const QString streamId = m_stream->newStreamId();
    m_manager->requestProfileBoxImage(itemId, streamId);
    return streamId;
}

QString SpImageManager::requestTpaIconStream(const QString& tpaUri) {
    const QString streamId = m_stream->newStreamId();
    m_manager->requestTpaIcon(tpaUri, streamId);
    return streamId;
}

QString SpImageManager::profileBoxItemImageKey(const QString& itemId) {
    return m_manager->profileBoxItem(itemId).icon();
}

QString SpImageManager::tpaIconKey(const QString& tpaUri) { return m_manager->tpa(tpaUri).appIcon(); }

}  // namespace pav
