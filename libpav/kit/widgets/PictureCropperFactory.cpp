#include "pavui/PictureCropperFactory.h"

#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/ImageUtil.h"
#include "pavui/PictureCropper.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtGui/QImageReader>

#include <climits>
#include <utility>

namespace pavui {

const char* const PictureCropperFactory::st_editorTarget = "sys.pictureeditor.cardeditor";

namespace {
const int st_fill = 3;
}

PictureCropperFactory::PictureCropperFactory(QSharedPointer<pav::GlobalsManager> globalsManager,
                                             SpActivityContext activityContext)
    : m_globalsManager(std::move(globalsManager)),
      m_activityContext(std::move(activityContext)),
      m_maxWidth(INT_MAX),
      m_maxHeight(INT_MAX),
      m_maxBytes(INT_MAX) {}

PictureCropperFactory::PictureCropperFactory(QSharedPointer<pav::GlobalsManager> globalsManager)
    : PictureCropperFactory(std::move(globalsManager), SpActivityContext()) {}

PictureCropperFactory::~PictureCropperFactory() = default;

wm::rillwork::Sheet* PictureCropperFactory::sheet() const { return m_sheet; }
PictureCropper* PictureCropperFactory::cropper() const { return m_cropper; }

void PictureCropperFactory::editAvatar(const QString& path) {
    m_avatarMode = true;
    prv_startEdit(path);
}

void PictureCropperFactory::editPicture(const QString& path, int maxWidth, int maxHeight, int maxBytes,
                                        bool gifAllowed) {
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
    m_maxBytes = maxBytes;
    m_noGif = !gifAllowed;
    prv_startEdit(path);
}

bool PictureCropperFactory::changeAvatar(pav::GlobalsManager& globalsManager, const QString& path) {
    const QString copy = ImageUtil::avatarPicture(path);
    if (copy.isEmpty()) return false;
    globalsManager.requestChangeAvatar(copy);
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("action"), QString::fromLatin1(QImageReader(copy).format()));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onAvatarChanged"), attributes);
    if (copy != path && QFile::exists(copy)) QFile::remove(copy);
    return true;
}

void PictureCropperFactory::prv_startEdit(const QString& path) {
    m_picturePath = path;
    if (!m_noGif && ImageUtil::imageFormat(path).compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0) {
        prv_openSheet();
        return;
    }
    const QSize size = QImageReader(path).size();
    const int side = qMin(size.width(), size.height());
    bool encoded = side > 0;
    QVariantMap crop;
    crop.insert(QStringLiteral("size"), QString::number(side) + QLatin1Char('x') + QString::number(side));
    crop.insert(QStringLiteral("upScale"), QStringLiteral("false"));
    const QByteArray data = encoded ? wm::PpsObject::encode(crop, &encoded) : QByteArray();
    if (!encoded) {
        prv_toast(tr("This picture cannot be used"));
        return;
    }
    wm::system::InvokeRequest request;
    request.setTarget(QLatin1String(st_editorTarget));
    request.setAction(QStringLiteral("wm.action.EDIT"));
    request.setUri(QUrl::fromLocalFile(path));
    request.setData(data);
    m_invokeReply.reset(m_invokeManager.invoke(request));
    m_invokeReply->setParent(nullptr);
    connect(m_invokeReply.data(), &wm::system::InvokeReply::finished, this,
            &PictureCropperFactory::pictureEditorCardFinished);
    connect(&m_invokeManager, &wm::system::InvokeManager::childCardDone, this,
            &PictureCropperFactory::pictureEditorCardDone);
}

void PictureCropperFactory::pictureEditorCardFinished() {
    if (m_invokeReply && m_invokeReply->error() == wm::system::InvokeReplyError::NoTarget) prv_openSheet();
}

void PictureCropperFactory::prv_openSheet() {
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///PictureCropperSheet.qml"), this);
    if (!m_sheet) {
        prv_fail(tr("Cannot use this picture"));
        return;
    }
    if (auto* cancelAction = m_sheet->findChild<wm::rillwork::ActionItem*>(QStringLiteral("cancel")))
        connect(cancelAction, &wm::rillwork::ActionItem::triggered, this, &PictureCropperFactory::cancel);
    if (auto* accept = m_sheet->findChild<wm::rillwork::ActionItem*>(QStringLiteral("accept")))
        connect(accept, &wm::rillwork::ActionItem::triggered, this, &PictureCropperFactory::cropImage);
    // A sheet closed otherwise than by Done or Cancel (swiped away, its card closed) is cancelled.
    connect(m_sheet, &wm::rillwork::AbstractDialog::closed, this, &PictureCropperFactory::cancel);
    // A picture the cropper does not cut is used whole: the sheet says so in its title too.
    if (!PictureCropper::isSupported(m_picturePath))
        if (auto* bar = m_sheet->findChild<wm::rillwork::TitleBar*>()) bar->setTitle(tr("Use Picture"));
    m_cropper = new PictureCropper(m_picturePath, false);
    m_cropper->setHorizontalAlignment(st_fill);
    m_cropper->setVerticalAlignment(st_fill);
    if (auto* container = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("pictureCropperContainer")))
        container->add(m_cropper);
    else
        m_cropper->setParent(m_sheet);
    connect(m_cropper, &PictureCropper::failed, this, &PictureCropperFactory::handleFailed);
    connect(m_cropper, &PictureCropper::imageCropped, this, &PictureCropperFactory::handleImageCropped);
    m_sheet->open();
}

void PictureCropperFactory::prv_closeSheet() {
    if (m_sheet && m_sheet->isOpened()) m_sheet->close();
}

void PictureCropperFactory::cropImage() {
    if (m_cropper) m_cropper->cropImage();
}

void PictureCropperFactory::cancel() {
    // Concluded before the sheet closes: its closing comes back here.
    const bool concluded = prv_conclude();
    prv_closeSheet();
    if (concluded) emit canceled();
    deleteLater();
}

void PictureCropperFactory::pictureEditorCardDone(wm::system::CardDoneMessage message) {
    if (message.reason() == QLatin1String("SaveDone")) {
        const QString result = message.data();
        if (result.isEmpty())
            prv_fail(tr("Cannot use this picture"));
        else if (m_avatarMode)
            prv_handleAvatar(result);
        else
            prv_handleResult(result);
    } else if (message.reason() == QLatin1String("Canceled")) {
        if (prv_conclude()) emit canceled();
    }
    deleteLater();
}

void PictureCropperFactory::handleImageCropped(QString croppedUrl, QString originalUrl) {
    Q_UNUSED(originalUrl);
    if (croppedUrl.isEmpty()) {
        handleFailed(tr("Failed to crop picture"));
        return;
    }
    if (m_avatarMode)
        prv_handleAvatar(croppedUrl);
    else
        prv_handleResult(croppedUrl);
    prv_closeSheet();
    deleteLater();
}

void PictureCropperFactory::handleFailed(QString message) {
    prv_fail(message);
    prv_closeSheet();
    deleteLater();
}

void PictureCropperFactory::prv_handleResult(const QString& path) {
    if (m_maxWidth == INT_MAX && m_maxHeight == INT_MAX && m_maxBytes == INT_MAX && !m_noGif) {
        if (prv_conclude()) emit pictureCropped(path);
        return;
    }
    const QString safe = ImageUtil::safePicture(path, m_maxWidth, m_maxHeight, m_maxBytes, !m_noGif);
    if (safe.isEmpty()) {
        prv_fail(tr("Cannot use this picture"));
        return;
    }
    if (safe != path && QFile::exists(path)) QFile::remove(path);
    if (prv_conclude()) emit pictureCropped(safe);
}

void PictureCropperFactory::prv_handleAvatar(const QString& path) {
    if (!m_globalsManager || !changeAvatar(*m_globalsManager, path)) {
        prv_fail(tr("Cannot use this picture"));
        return;
    }
    prv_toast(tr("PAV picture updated"));
    if (path != m_picturePath && QFile::exists(path)) QFile::remove(path);
    if (prv_conclude()) emit finished();
}

void PictureCropperFactory::prv_fail(const QString& message) {
    if (!prv_conclude()) return;
    prv_toast(message);
    emit failed(message);
}

bool PictureCropperFactory::prv_conclude() {
    if (m_concluded) return false;
    m_concluded = true;
    return true;
}

void PictureCropperFactory::prv_toast(const QString& text) {
    if (m_activityContext) {
        m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::BottomCenter, QString(), {},
                                           wm::system::SystemUiModality::Global);
        return;
    }
    m_toast.reset(new wm::system::SystemToast);
    m_toast->setBody(text);
    m_toast->setPosition(wm::system::SystemUiPosition::BottomCenter);
    m_toast->setModality(wm::system::SystemUiModality::Global);
    m_toast->show();
}

}  // namespace pavui
