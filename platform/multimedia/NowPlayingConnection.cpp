#include "platform/multimedia/NowPlayingConnection.h"

#include <QTimer>

namespace wm::multimedia {

int NowPlayingConnection::acquire() {
    if (int const failure = m_acquireFailure) {
        m_acquireFailure = 0;
        return failure;
    }
    QTimer::singleShot(0, this, [this] {
        m_acquired = true;
        emit acquired();
    });
    return 0;
}

void NowPlayingConnection::mediaKey(QString const& key) {
    if (!m_acquired) return;
    if (key == QLatin1String("pause"))
        emit pause();
    else if (key == QLatin1String("play"))
        emit play();
}

void NowPlayingConnection::revokeByPlatform() {
    if (!m_acquired) return;
    m_acquired = false;
    emit revoked();
}

}  // namespace wm::multimedia
