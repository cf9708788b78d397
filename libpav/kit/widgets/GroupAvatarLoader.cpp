#include "pavui/GroupAvatarLoader.h"

#include "pav/GroupContactManager.h"
#include "pav/Log.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace pavui {

wm::rillwork::Image GroupAvatarLoader::load(const QSharedPointer<pav::GroupContactManager>& manager,
                                            const QString& groupContactUri, bool force) {
    const QString path = manager->avatarPath(groupContactUri);
    const QDateTime modified = QFileInfo(path).lastModified();
    const quint32 mtime = modified.isValid() ? quint32(modified.toSecsSinceEpoch()) : 0;
    if (!force && groupContactUri == m_uri && mtime == m_modified) return m_image;
    m_uri = groupContactUri;
    m_modified = mtime;
    if (path.startsWith(QLatin1String("asset:///"))) {
        m_image = wm::rillwork::Image(QUrl(path));
        return m_image;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        m_image = wm::rillwork::Image(file.readAll());
    } else {
        PAV_LOG(2) << "Could not read file" << path;
        m_image = wm::rillwork::Image();
    }
    return m_image;
}

}  // namespace pavui
