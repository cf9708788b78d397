#include "pavui/profile/ReplacePicturePane.h"

#include "pav/Log.h"
#include "pavui/PictureCropperFactory.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/AssetResolver.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <QtCore/QUrl>

#include <utility>

namespace pavui {

ReplacePicturePane::ReplacePicturePane(SpNavigationContext navigationContext, SpActivityContext activityContext,
                                       QSharedPointer<pav::GlobalsManager> globalsManager)
    : Activity(std::move(navigationContext), std::move(activityContext)), m_globalsManager(std::move(globalsManager)) {
    // The document's context goes with the pane.
    wm::rillwork::QmlDocument* document =
        QmlDocumentMgr::createDocument(QStringLiteral("ReplacePicturePane.qml"), this);
    if (this->navigationContext())
        document->setContextProperty(QStringLiteral("navPane"), this->navigationContext()->navigationPane());
    document->setContextProperty(QStringLiteral("app"), this);
    m_page = document->createRootObject<wm::rillwork::Page>();
}

ReplacePicturePane::~ReplacePicturePane() {
    // A page never pushed goes with its pane.
    if (m_page && !m_page->parent()) delete m_page.data();
}

QString ReplacePicturePane::samplePicturesDirectory() {
    return wm::rillwork::AssetResolver::localFile(QUrl(QStringLiteral("asset:///images/Avatars")));
}

void ReplacePicturePane::samplePictureSelected(QString imageName) {
    const QString path = samplePicturesDirectory() + QLatin1Char('/') + imageName;
    PAV_USER_EVENT(QStringLiteral("Sample picture selected ") + imageName + QLatin1Char(' ') + path);
    prv_setAvatar(path);
    finish();
}

void ReplacePicturePane::handleCameraSelected() {
    wm::system::InvokeRequest request;
    request.setAction(QStringLiteral("wm.action.CAPTURE"));
    request.setTarget(QStringLiteral("sys.camera.card"));
    request.setData(QByteArrayLiteral("photo"));
    request.setMimeType(QStringLiteral("image/jpeg"));
    connect(&m_invokeManager, &wm::system::InvokeManager::childCardDone, this,
            &ReplacePicturePane::handleCameraCardDone, Qt::UniqueConnection);
    wm::system::InvokeReply* reply = m_invokeManager.invoke(request);
    reply->setParent(this);
    // A camera that does not start would leave the tap unanswered.
    connect(reply, &wm::system::InvokeReply::finished, this, [this, reply] {
        if (reply->error() != wm::system::InvokeReplyError::None && activityContext())
            activityContext()->showSystemToast(tr("The camera cannot be opened"), QUrl(),
                                               wm::system::SystemUiPosition::BottomCenter, QString(), {},
                                               wm::system::SystemUiModality::Application);
        reply->deleteLater();
    });
}

void ReplacePicturePane::handleCameraCardDone(wm::system::CardDoneMessage message) {
    if (message.reason() == QLatin1String("save")) prv_openCropper(message.data());
}

void ReplacePicturePane::handleFileSelected(QString filePath) {
    PAV_USER_EVENT("handleFileSelected");
    prv_openCropper(filePath);
}

void ReplacePicturePane::pickFile() {
    PAV_USER_EVENT("pickFile");
    namespace pickers = wm::rillwork::pickers;
    if (!m_filePicker) {
        m_filePicker = new pickers::FilePicker(this);
        m_filePicker->setType(pickers::FileType::Picture);
        m_filePicker->setTitle(tr("Select Picture"));
        connect(m_filePicker.data(), &pickers::FilePicker::fileSelected, this, [this](const QStringList& files) {
            if (!files.isEmpty()) handleFileSelected(files.first());
        });
    }
    m_filePicker->open();
}

void ReplacePicturePane::prv_openCropper(const QString& path) {
    auto* factory = new PictureCropperFactory(m_globalsManager, activityContext());
    factory->setParent(this);
    connect(factory, &PictureCropperFactory::finished, this, &ReplacePicturePane::handleAvatarCropperClosed);
    factory->editAvatar(path);
}

void ReplacePicturePane::handleAvatarCropperClosed() { finish(); }

void ReplacePicturePane::prv_setAvatar(const QString& path) {
    PAV_USER_EVENT("setAvatar");
    const bool changed = m_globalsManager && PictureCropperFactory::changeAvatar(*m_globalsManager, path);
    if (!changed && activityContext())
        activityContext()->showSystemToast(tr("Cannot use this picture"), QUrl(),
                                           wm::system::SystemUiPosition::BottomCenter, QString(), {},
                                           wm::system::SystemUiModality::Application);
    emit avatarSet(changed);
}

}  // namespace pavui
