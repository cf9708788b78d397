#include "pavui/bubbles/TransferContentControl.h"

#include "pav/FileTransferManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/TimestampManager.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/bubbleImages.h"
#include "pavui/bubbles/senderAvatar.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

namespace pavui {

TransferContentControl::TransferContentControl(QSharedPointer<AllServices> services, const QString& documentName)
    : MonitoredBubbleListControl(std::move(services), documentName) {}

pav::FileTransfer TransferContentControl::pro_lookUp() const {
    const QString id = row().message.fileTransferId();
    if (id.isEmpty()) return pav::FileTransfer();
    return services()->pavServices()->transferManager()->fileTransfer(id);
}

void TransferContentControl::pro_drawCommon(int timeFormat) {
    const BubbleElement r = row();
    const bool incoming = r.message.incoming();
    pro_setProperty("isIncoming", incoming);
    if (auto* header = pro_find<wm::rillwork::Container>("header"))
        header->setVisible(r.flags & BubbleElement::st_headerFlag);
    if (auto* background = pro_find<wm::rillwork::ImageView>("background"))
        background->setImage(incoming ? coloredBubbleImage(r.section, r.colorIndex) : bubbleImage(r.section, false));
    if (auto* contact = pro_find<wm::rillwork::Label>("contact")) contact->setText(r.senderName);
    drawSenderAvatar(m_avatar, pro_find<wm::rillwork::Container>("avatarContainer"), r,
                     *services()->uiServices()->uiLayoutManager());
    if (auto* timestamp = pro_find<wm::rillwork::Label>("timestamp"))
        timestamp->setText(
            services()->uiServices()->timestampManager()->formatRelativeTime(r.message.timestamp(), timeFormat));
}

void TransferContentControl::pro_setProperty(const char* name, const QVariant& value) {
    if (QObject* root = pro_rootContainer()) root->setProperty(name, value);
}

void TransferContentControl::pro_clearSystemNotifications() const {
    services()->pavServices()->globalsManager()->clearSystemNotifications();
}

QString TransferContentControl::pro_size(int bytes) { return FileTransferUtil::formatFileSize(bytes); }

QString TransferContentControl::pro_progress(const pav::FileTransfer& record) {
    return pro_size(record.currentSize()) + QLatin1Char('/') + pro_size(record.totalSize());
}

QString TransferContentControl::pro_lastPart(const QString& path) { return path.section(QLatin1Char('/'), -1); }

}  // namespace pavui
