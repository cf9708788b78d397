#include "pavui/bubbles/InboundPictureTransferMessage.h"

#include "pav/FileSystemManager.h"
#include "pav/FileTransferManager.h"
#include "pav/Log.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/ownTargets.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace pavui {

const char* const InboundPictureTransferMessage::st_composerTarget = ownTargets::composer;

namespace {

const int st_transferModeLink = 4;

wm::rillwork::ActionItem* actionItem(const char* name, const char* image, QObject* parent) {
    auto* item = new wm::rillwork::ActionItem(parent);
    item->setObjectName(QLatin1String(name));
    item->setImageSource(QUrl(QLatin1String(image)));
    return item;
}

QString availablePath(const pav::PictureTransfer& picture) {
    return picture.largestPicturePath().isEmpty() ? picture.smallestPicturePath() : picture.largestPicturePath();
}

}  // namespace

InboundPictureTransferMessage::InboundPictureTransferMessage(QSharedPointer<AllServices> services)
    : PictureTransferBubble(std::move(services), QStringLiteral("InboundPictureTransferMessage.qml")),
      m_savePicture(actionItem("savePicture", "asset:///images/Bubble/ic_save_image.png", this)),
      m_setAsProfilePicture(actionItem("setAsPAVProfilePicture", "asset:///images/Bubble/ic_profile.png", this)),
      m_requestHQ(actionItem("requestHQ", "asset:///images/Bubble/ic_request_high_quality.png", this)),
      m_actionSet(new wm::rillwork::ActionSet(this)) {
    m_actionSet->add(m_savePicture);
    m_actionSet->add(m_setAsProfilePicture);
    m_actionSet->add(m_requestHQ);
}

InboundPictureTransferMessage::~InboundPictureTransferMessage() {
    prv_removeTempPicture();
    if (pro_thumbnail()) pro_thumbnail()->removeActionSet(m_actionSet);
    m_actionSet->setParent(nullptr);
    delete m_actionSet;
}

QString InboundPictureTransferMessage::getTempPictureFileName(const pav::PictureTransfer& picture) const {
    QString name = picture.suggestedFilename().section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("picture");
    // In a folder of the transfer's own, the picture keeps its name wherever it is shared to.
    return pav::FileSystemManager::transferDirectory() + QDir::separator() +
           FileTransferUtil::sanitizeFileName(QStringLiteral("view-") + picture.id()) + QDir::separator() +
           FileTransferUtil::sanitizeFileName(name);
}

void InboundPictureTransferMessage::prv_removeTempPicture() {
    if (m_tempPicture.fileName().isEmpty()) return;
    m_tempPicture.remove();
    QDir().rmdir(QFileInfo(m_tempPicture.fileName()).path());
}

QString InboundPictureTransferMessage::savedPicturesFolder() {
    return pav::FileSystemManager::sharedRoot() + QStringLiteral("/photos/");
}

void InboundPictureTransferMessage::update() {
    if (pro_thumbnail()) pro_thumbnail()->removeActionSet(m_actionSet);
    const pav::PictureTransfer picture = pro_lookUp();
    if (picture.success()) prv_remakeShareItem(picture);
    const StateWidgets w = pro_drawCommon(picture, pro_pictureName(picture, picture.smallestPicturePath(), true));
    pro_rebindButtons(w, tr("Accept"), tr("Decline"));
    pro_showThumbnail(picture, !picture.success());
    const QString& status = picture.status();
    if (status == QLatin1String("RequestSend")) {
        w.show(false, true, false);
        w.showButtons(true, false);
        w.setStatus(tr("Picture transfer is pending"));
        pro_connectAcceptDecline();
    } else if (status == QLatin1String("RequestHigherQuality")) {
        w.show(true, true, false);
        w.showButtons(false, true);
        w.setRatio(pro_fileSize(picture.smallestPicturePath()));
        w.setStatus(tr("Higher quality picture has been requested"));
        pro_connectCancel();
    } else if (status == QLatin1String("Idle")) {
        w.show(true, true, false);
        w.showButtons(false, false);
        prv_showIdle(w, picture);
    } else if (status == QLatin1String("Progressing")) {
        w.show(true, true, true);
        w.showButtons(false, picture.success());
        w.setProgress(picture);
        if (picture.success()) {
            w.setStatus(tr("Receiving higher quality picture"));
            pro_connectCancel();
        } else {
            w.setStatus(tr("Receiving picture"));
        }
    }
    pro_finish(picture);
}

void InboundPictureTransferMessage::prv_showIdle(const StateWidgets& w, const pav::PictureTransfer& picture) {
    const QString& error = picture.mostRecentError();
    if (!picture.success()) {
        if (pro_denied(error)) {
            w.setStatus(tr("Request has been denied"));
            w.setRatio(pro_fileSize(picture.smallestPicturePath()));
        } else {
            w.setStatus(tr("Picture transfer encountered an error"));
        }
        return;
    }
    prv_showContextActions(picture);
    if (picture.smallestPicturePath() != picture.largestPicturePath()) {
        w.setStatus(tr("Higher quality picture has been received"));
        w.setRatio(pro_fileSize(picture.largestPicturePath()));
        return;
    }
    w.setRatio(pro_fileSize(picture.smallestPicturePath()));
    if (error.isEmpty())
        w.setStatus(QString());
    else if (pro_denied(error))
        w.setStatus(tr("Request of higher quality picture has been denied"));
    else
        w.setStatus(tr("Picture transfer encountered an error"));
}

void InboundPictureTransferMessage::prv_showContextActions(const pav::PictureTransfer& picture) {
    m_savePicture->setTitle(tr("Save Picture"));
    m_setAsProfilePicture->setTitle(tr("Set As PAV Display Picture"));
    m_requestHQ->setTitle(tr("Request High Quality"));
    m_actionSet->setTitle(picture.suggestedFilename());
    if (pro_thumbnail()) pro_thumbnail()->addActionSet(m_actionSet);
    connect(m_savePicture, &wm::rillwork::ActionItem::triggered, this,
            &InboundPictureTransferMessage::handleSavePicture, Qt::UniqueConnection);
    connect(m_setAsProfilePicture, &wm::rillwork::ActionItem::triggered, this,
            &InboundPictureTransferMessage::handleSetAsPAVProfilePicture, Qt::UniqueConnection);
    if (m_actionSet->remove(m_requestHQ)) m_requestHQ->setParent(this);
    if (picture.higherQualityAvailable()) {
        m_actionSet->insert(2, m_requestHQ);
        connect(m_requestHQ, &wm::rillwork::ActionItem::triggered, this,
                &InboundPictureTransferMessage::handleRequestHighQuality, Qt::UniqueConnection);
    }
}

void InboundPictureTransferMessage::prv_remakeShareItem(const pav::PictureTransfer& picture) {
    if (m_shareItem) {
        m_actionSet->remove(m_shareItem);
        delete m_shareItem;
    }
    auto* query = new wm::rillwork::InvokeQuery;
    query->setObjectName(QStringLiteral("sharePictureQuerry"));
    query->setMimeType(picture.contentType());
    query->setUri(QUrl(QStringLiteral("file://") + getTempPictureFileName(picture)));
    query->setFileTransferMode(st_transferModeLink);
    query->setInvokeActionId(QStringLiteral("wm.action.SHARE"));
    m_shareItem = new wm::rillwork::InvokeActionItem(query);
    m_shareItem->setObjectName(QStringLiteral("sharePicture"));
    m_shareItem->setImageSource(QUrl(QStringLiteral("asset:///images/Bubble/ic_share_image.png")));
    m_shareItem->setTitle(tr("Share"));
    m_actionSet->add(m_shareItem);
    connect(m_shareItem, &wm::rillwork::InvokeActionItem::triggered, this,
            &InboundPictureTransferMessage::createTempPicture);
}

bool InboundPictureTransferMessage::createTempPicture() {
    PAV_USER_EVENT("createTempPicture");
    const pav::PictureTransfer& p = picture();
    if (!p.success()) {
        PAV_LOG(pav::LogFilter::Warning) << "Attempt to create picture prior to transfer completing";
        return false;
    }
    prv_removeTempPicture();
    const QString name = getTempPictureFileName(p);
    QDir().mkpath(QFileInfo(name).path());
    QFile::remove(name);
    m_tempPicture.setFileName(name);
    const QString source = availablePath(p);
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(name).constData()) == 0) return true;
    // The received pictures may sit on another file system than the transfer folder.
    const int linkError = errno;
    if (QFile::copy(source, name)) return true;
    PAV_LOG(pav::LogFilter::Warning) << "Unable to create hard link to picture: " << std::strerror(linkError);
    prv_removeTempPicture();
    return false;
}

void InboundPictureTransferMessage::handlePictureIconClicked(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("InboundPictureTransferMessage::handlePictureIconClicked");
    if (!picture().success() || !createTempPicture()) return;
    pro_invoke(QString::fromLatin1(st_viewerTarget), QStringLiteral("wm.action.VIEW"),
               QUrl::fromLocalFile(m_tempPicture.fileName()), st_transferModeLink);
}

void InboundPictureTransferMessage::prv_request(void (pav::FileTransferManager::*request)(const QString&),
                                                const char* userEvent) {
    PAV_USER_EVENT(userEvent);
    (pro_fileTransferManager().*request)(row().message.pictureTransferId());
}

void InboundPictureTransferMessage::handleCancelButtonClicked() {
    prv_request(&pav::FileTransferManager::cancelPicture, "cancelButtonClicked");
}

void InboundPictureTransferMessage::handleAcceptButtonClicked() {
    prv_request(&pav::FileTransferManager::acceptPicture, "acceptButtonClicked");
}

void InboundPictureTransferMessage::handleDeclineButtonClicked() {
    prv_request(&pav::FileTransferManager::cancelPicture, "declineButtonClicked");
}

void InboundPictureTransferMessage::handleRequestHighQuality() {
    prv_request(&pav::FileTransferManager::requestHigherQualityPicture, "requestHighQuality");
}

void InboundPictureTransferMessage::handleSavePicture() {
    PAV_USER_EVENT("savePicture");
    const pav::PictureTransfer& p = picture();
    if (!p.success()) return;
    createTempPicture();
    const QString name =
        p.suggestedFilename().isEmpty() ? QFileInfo(p.smallestPicturePath()).fileName() : p.suggestedFilename();
    auto* picker = new wm::rillwork::pickers::FilePicker;
    picker->setType(wm::rillwork::pickers::FileType::Picture);
    picker->setMode(wm::rillwork::pickers::FilePickerMode::Saver);
    picker->setDefaultSaveFileNames({savedPicturesFolder() + name.section(QLatin1Char('/'), -1)});
    connect(picker, &wm::rillwork::pickers::FilePicker::fileSelected, this,
            &InboundPictureTransferMessage::handleSaveFileSelected);
    connect(picker, &wm::rillwork::pickers::FilePicker::canceled, this,
            &InboundPictureTransferMessage::handleSaveFileCancelled);
    picker->open();
}

void InboundPictureTransferMessage::handleSaveFileSelected(const QStringList& files) {
    PAV_USER_EVENT("saveFileSelected");
    if (!files.isEmpty()) QFile::copy(availablePath(picture()), files.first());
    if (QObject* picker = sender()) picker->deleteLater();
}

void InboundPictureTransferMessage::handleSaveFileCancelled() {
    PAV_USER_EVENT("saveFileCancelled");
    if (QObject* picker = sender()) picker->deleteLater();
}

void InboundPictureTransferMessage::handleSetAsPAVProfilePicture() {
    PAV_USER_EVENT("InboundPictureTransferMessage::handleSetAsPAVProfilePicture");
    if (!picture().success() || !createTempPicture()) return;
    pro_invoke(QString::fromLatin1(st_composerTarget), QStringLiteral("wm.action.SET"),
               QUrl(QStringLiteral("file://") + m_tempPicture.fileName()), st_transferModeLink);
}

}  // namespace pavui
