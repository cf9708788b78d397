#include "platform/system/NfcShareManager.h"

#include <QTimer>

namespace wm::system {

int NfcShareManager::setShareContent(QString const& mimeType, QByteArray const& data) {
    if (m_mode == NfcShareMode::Disabled || data.isEmpty()) return NfcShareError::NoContentToShare;
    m_mimeType = mimeType;
    m_data = data;
    return 0;
}

void NfcShareManager::tap(bool transferred) {
    bool ready = m_mode != NfcShareMode::Disabled && !m_data.isEmpty();
    QTimer::singleShot(0, this, [this, ready, transferred] {
        if (!ready)
            emit error(NfcShareError::NoContentToShare);
        else if (!transferred)
            emit error(NfcShareError::TransferFailed);
        else
            emit finished(NfcShareSuccess::Data);
    });
}

}  // namespace wm::system
