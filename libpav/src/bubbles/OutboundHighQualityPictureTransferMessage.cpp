#include "pavui/bubbles/OutboundHighQualityPictureTransferMessage.h"

#include "pav/FileTransferManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"

#include <QtCore/QUrl>

namespace pavui {

OutboundHighQualityPictureTransferMessage::OutboundHighQualityPictureTransferMessage(
    QSharedPointer<AllServices> services)
    : PictureTransferBubble(std::move(services), QStringLiteral("OutboundPictureTransferMessage.qml")) {}

void OutboundHighQualityPictureTransferMessage::update() {
    m_manager = services()->pavServices()->transferManager();
    const pav::PictureTransfer picture = pro_lookUp();
    const StateWidgets w = pro_drawCommon(picture, pro_pictureName(picture, picture.largestPicturePath(), false));
    pro_rebindButtons(w, tr("Allow"), tr("Deny"));
    pro_showThumbnail(picture, false);
    const QString& status = picture.status();
    if (!picture.higherQualityRequestReceived()) {
    } else if (status == QLatin1String("RequestHigherQuality")) {
        w.show(false, true, false);
        w.showButtons(true, false);
        w.setStatus(tr("Higher quality picture has been requested"));
        pro_connectAcceptDecline();
    } else if (status == QLatin1String("Idle")) {
        w.show(true, true, false);
        w.showButtons(false, false);
        const QString& error = picture.mostRecentError();
        if (pro_denied(error)) {
            w.setStatus(tr("Request of higher quality picture has been denied"));
            w.setRatio(pro_size(picture.successfulSize()));
        } else if (error == QLatin1String("Timeout")) {
            w.setStatus(tr("Picture transfer has timed out"));
            w.setRatio(QString());
        } else if (!error.isEmpty()) {
            w.setStatus(tr("Picture transfer encountered an error"));
            w.setRatio(QString());
        } else if (picture.success()) {
            w.setRatio(pro_size(picture.successfulSize()));
            w.setStatus(tr("Higher quality picture has been sent"));
        }
    } else if (status == QLatin1String("Progressing")) {
        // Stopped by this phone's storage, the record can't say so: the bar would stand still.
        const QString waits = m_manager->storageWait(row().message.pictureTransferId());
        w.show(waits.isEmpty(), true, waits.isEmpty());
        w.showButtons(false, true);
        if (waits.isEmpty()) {
            w.setStatus(tr("Sending higher quality picture"));
            w.setProgress(picture);
        } else if (waits == QLatin1String("StorageFull")) {
            w.setStatus(tr("Not sent yet: this phone's storage is full. Allow it again once there is room."));
        } else {
            w.setStatus(tr("Not sent yet: this phone's storage failed. Allow it again once it works."));
        }
        pro_connectCancel();
    }
    pro_finish(picture);
}

void OutboundHighQualityPictureTransferMessage::handleCancelButtonClicked() {
    PAV_USER_EVENT("cancelButtonClicked");
    if (m_manager) m_manager->cancelPicture(row().message.pictureTransferId());
}

void OutboundHighQualityPictureTransferMessage::handleAcceptButtonClicked() {
    PAV_USER_EVENT("acceptButtonClicked");
    if (m_manager) m_manager->acceptHigherQualityPicture(row().message.pictureTransferId());
}

void OutboundHighQualityPictureTransferMessage::handleDeclineButtonClicked() {
    PAV_USER_EVENT("declineButtonClicked");
    if (m_manager) m_manager->cancelPicture(row().message.pictureTransferId());
}

void OutboundHighQualityPictureTransferMessage::handlePictureIconClicked(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("OutboundHighQualityPictureTransferMessage::handlePictureIconClicked");
    const pav::PictureTransfer& p = picture();
    const QString path = p.largestPicturePath().isEmpty() ? p.smallestPicturePath() : p.largestPicturePath();
    if (!p.success() || path.isEmpty()) return;
    pro_invoke(QString::fromLatin1(st_viewerTarget), QStringLiteral("wm.action.VIEW"),
               QUrl(QStringLiteral("file://") + path), 0);
}

}  // namespace pavui
