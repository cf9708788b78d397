#include "pavui/bubbles/OutboundPictureTransferMessage.h"

#include "pav/Log.h"

#include <QtCore/QUrl>

namespace pavui {

OutboundPictureTransferMessage::OutboundPictureTransferMessage(QSharedPointer<AllServices> services)
    : PictureTransferBubble(std::move(services), QStringLiteral("OutboundPictureTransferMessage.qml")) {}

void OutboundPictureTransferMessage::update() {
    const pav::PictureTransfer picture = pro_lookUp();
    const StateWidgets w = pro_drawCommon(picture, pro_pictureName(picture, picture.largestPicturePath(), true));
    pro_showThumbnail(picture, false);
    const QString& status = picture.status();
    if (picture.higherQualityRequestReceived()) {
        w.show(true, true, false);
        w.setStatus(tr("Picture sent"));
        w.setRatio(pro_size(picture.successfulSize()));
    } else if (status == QLatin1String("RequestSend")) {
        w.show(false, false, false);
    } else if (status == QLatin1String("Idle")) {
        w.show(true, true, false);
        if (pro_denied(picture.mostRecentError())) {
            w.setStatus(tr("Request has been denied"));
            w.setRatio(pro_size(picture.successfulSize()));
        } else if (picture.success()) {
            w.setStatus(tr("Picture sent"));
            w.setRatio(pro_size(picture.successfulSize()));
        } else {
            w.setRatio(QString());
            w.setStatus(tr("Picture transfer encountered an error"));
        }
    } else if (status == QLatin1String("Progressing")) {
        w.show(true, true, true);
        w.setProgress(picture);
        w.setStatus(QString());
    }
    pro_finish(picture);
}

void OutboundPictureTransferMessage::handlePictureIconClicked(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("handlePictureIconClicked");
    const pav::PictureTransfer& p = picture();
    const QString path = p.largestPicturePath().isEmpty() ? p.smallestPicturePath() : p.largestPicturePath();
    pro_invoke(QString::fromLatin1(st_viewerTarget), QStringLiteral("wm.action.VIEW"), QUrl::fromLocalFile(path), 0);
}

}  // namespace pavui
