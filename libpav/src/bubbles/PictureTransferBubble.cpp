#include "pavui/bubbles/PictureTransferBubble.h"

#include "pav/FileTransferManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/ImageRotator.h"
#include "pavui/LocaleManager.h"
#include "pavui/TimestampManager.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/bubbleImages.h"
#include "pavui/bubbles/senderAvatar.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace pavui {

const char* const PictureTransferBubble::st_placeholderImage = "asset:///images/file/pic_160x160.png";
const char* const PictureTransferBubble::st_viewerTarget = "sys.pictures.card.previewer";

namespace {

template <class T>
T* findIn(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

void showNode(wm::rillwork::VisualNode* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

PictureTransferBubble::PictureTransferBubble(QSharedPointer<AllServices> services, const QString& documentName)
    : MonitoredBubbleListControl(std::move(services), documentName),
      m_invokeManager(new wm::system::InvokeManager(this)) {
    m_background = findIn<wm::rillwork::ImageView>(pro_rootContainer(), "background");
    m_thumbnail = findIn<wm::rillwork::ImageView>(pro_rootContainer(), "pictureThumbnail");
    if (m_thumbnail) {
        m_tapHandler = new wm::rillwork::TapHandler(m_thumbnail);
        m_thumbnail->addGestureHandler(m_tapHandler);
        connect(m_tapHandler, &wm::rillwork::TapHandler::tapped, this,
                &PictureTransferBubble::handlePictureIconClicked);
    }
}

void PictureTransferBubble::setData(const BubbleElement& row) {
    if (row == MonitoredBubbleListControl::row()) return;
    MonitoredBubbleListControl::setData(row);
}

pav::FileTransferManager& PictureTransferBubble::pro_fileTransferManager() const {
    return *services()->pavServices()->transferManager();
}

pav::PictureTransfer PictureTransferBubble::pro_lookUp() const {
    return pro_fileTransferManager().pictureTransfer(row().message.pictureTransferId());
}

QString PictureTransferBubble::pro_pictureName(const pav::PictureTransfer& picture, const QString& fallbackPath,
                                               bool decode) {
    const QString name =
        picture.suggestedFilename().isEmpty() ? QFileInfo(fallbackPath).fileName() : picture.suggestedFilename();
    return decode ? QUrl::fromPercentEncoding(name.toLocal8Bit()) : name;
}

PictureTransferBubble::StateWidgets PictureTransferBubble::pro_drawCommon(const pav::PictureTransfer& picture,
                                                                          const QString& name) {
    const BubbleElement r = row();
    const bool incoming = r.message.incoming();
    if (m_background)
        m_background->setImage(incoming ? coloredBubbleImage(r.section, r.colorIndex) : bubbleImage(r.section, false));
    QObject* root = pro_rootContainer();
    showNode(findIn<wm::rillwork::Container>(root, "header"), r.flags & BubbleElement::st_headerFlag);
    const bool described = !picture.description().isEmpty();
    showNode(findIn<wm::rillwork::ImageView>(root, "dashedLineImage"), described);
    if (auto* description = findIn<wm::rillwork::Label>(root, "pictureDescription")) {
        description->setVisible(described);
        description->setText(picture.description());
    }
    if (auto* contact = findIn<wm::rillwork::Label>(root, "contact")) contact->setText(r.senderName);
    if (auto* timestamp = findIn<wm::rillwork::Label>(root, "timestamp"))
        timestamp->setText(services()->uiServices()->timestampManager()->formatRelativeTime(r.message.timestamp(), 1));
    if (auto* label = findIn<wm::rillwork::Label>(root, "pictureName")) label->setText(name);
    drawSenderAvatar(m_avatar, findIn<wm::rillwork::Container>(root, "avatarContainer"), r,
                     *services()->uiServices()->uiLayoutManager());
    StateWidgets widgets;
    widgets.ratio = findIn<wm::rillwork::Label>(root, "pictureTransferRatio");
    widgets.progress = findIn<wm::rillwork::ProgressIndicator>(root, "pictureTransferProgressIndicator");
    widgets.status = findIn<wm::rillwork::Label>(root, "pictureTransferStatusMessage");
    widgets.pair = findIn<wm::rillwork::Container>(root, "acceptDeclineContainer");
    widgets.cancel = findIn<wm::rillwork::Button>(root, "cancelButton");
    widgets.accept = findIn<wm::rillwork::Button>(root, "acceptButton");
    widgets.decline = findIn<wm::rillwork::Button>(root, "declineButton");
    return widgets;
}

void PictureTransferBubble::pro_showThumbnail(const pav::PictureTransfer& picture, bool placeholder) {
    if (!m_thumbnail) return;
    if (placeholder) {
        m_thumbnail->setRotationZ(0);
        m_thumbnail->setImage(wm::rillwork::Image(QUrl(QString::fromLatin1(st_placeholderImage))));
        return;
    }
    m_thumbnail->setRotationZ(ImageRotator::exifRotation(picture.smallestPicturePath()));
    m_thumbnail->setImage(wm::rillwork::Image(QUrl::fromLocalFile(picture.smallestPicturePath())));
}

void PictureTransferBubble::pro_rebindButtons(const StateWidgets& widgets, const QString& acceptText,
                                              const QString& declineText) {
    using wm::rillwork::Button;
    if (m_cancel) disconnect(m_cancel, &Button::clicked, this, &PictureTransferBubble::handleCancelButtonClicked);
    if (m_accept) disconnect(m_accept, &Button::clicked, this, &PictureTransferBubble::handleAcceptButtonClicked);
    if (m_decline) disconnect(m_decline, &Button::clicked, this, &PictureTransferBubble::handleDeclineButtonClicked);
    m_cancel = widgets.cancel;
    m_accept = widgets.accept;
    m_decline = widgets.decline;
    if (m_cancel) m_cancel->setText(tr("Cancel"));
    if (m_accept) m_accept->setText(acceptText);
    if (m_decline) m_decline->setText(declineText);
}

void PictureTransferBubble::pro_connectCancel() {
    if (m_cancel)
        connect(m_cancel, &wm::rillwork::Button::clicked, this, &PictureTransferBubble::handleCancelButtonClicked,
                Qt::UniqueConnection);
}

void PictureTransferBubble::pro_connectAcceptDecline() {
    if (m_accept)
        connect(m_accept, &wm::rillwork::Button::clicked, this, &PictureTransferBubble::handleAcceptButtonClicked,
                Qt::UniqueConnection);
    if (m_decline)
        connect(m_decline, &wm::rillwork::Button::clicked, this, &PictureTransferBubble::handleDeclineButtonClicked,
                Qt::UniqueConnection);
}

void PictureTransferBubble::pro_finish(const pav::PictureTransfer& picture) {
    m_picture = picture;
    LocaleManager::trackLocale();
}

void PictureTransferBubble::pro_invoke(const QString& target, const QString& action, const QUrl& uri, int transferMode,
                                       const QString& mimeType) {
    wm::system::InvokeRequest request;
    request.setTarget(target);
    request.setAction(action);
    request.setUri(uri);
    if (!mimeType.isEmpty()) request.setMimeType(mimeType);
    if (transferMode) request.setFileTransferMode(transferMode);
    wm::system::InvokeReply* reply = m_invokeManager->invoke(request);
    if (!reply) return;
    reply->setParent(this);
    connect(reply, &wm::system::InvokeReply::finished, reply, &QObject::deleteLater);
}

QString PictureTransferBubble::pro_size(int bytes) { return FileTransferUtil::formatFileSize(bytes); }

QString PictureTransferBubble::pro_fileSize(const QString& path) {
    return FileTransferUtil::formatFileSize(QFileInfo(path).size());
}

bool PictureTransferBubble::pro_denied(const QString& error) {
    return error == QLatin1String("Declined") || error == QLatin1String("LocalCancel") ||
           error == QLatin1String("RemoteCancel");
}

void PictureTransferBubble::StateWidgets::show(bool ratioShown, bool statusShown, bool progressShown) const {
    showNode(ratio, ratioShown);
    showNode(status, statusShown);
    showNode(progress, progressShown);
}

void PictureTransferBubble::StateWidgets::showButtons(bool pairShown, bool cancelShown) const {
    showNode(pair, pairShown);
    showNode(cancel, cancelShown);
}

void PictureTransferBubble::StateWidgets::setRatio(const QString& text) const {
    if (ratio) ratio->setText(text);
}

void PictureTransferBubble::StateWidgets::setStatus(const QString& text) const {
    if (status) status->setText(text);
}

void PictureTransferBubble::StateWidgets::setProgress(const pav::PictureTransfer& picture) const {
    setRatio(pro_size(picture.currentSize()) + QLatin1Char('/') + pro_size(picture.totalSize()));
    if (!progress) return;
    progress->setFromValue(0);
    progress->setToValue(picture.totalSize());
    progress->setValue(picture.currentSize());
}

}  // namespace pavui
