#include "pavui/profile/AvatarEditor.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/AvatarManager.h"
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pav/JsonStream.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationContext.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/imageFormat.h"
#include "pavui/profile/ReplacePicturePane.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace pavui {

namespace {

const char* const st_defaultPicture = "asset:///images/defaultAvatar_large.png";

void logAvatarChanged(const QString& action) {
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("action"), action);
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onAvatarChanged"), attributes);
}

void showDefault(wm::rillwork::ImageView* view) {
    view->resetImage();
    view->setImageSource(QUrl(QLatin1String(st_defaultPicture)));
}

}  // namespace

AvatarEditor::AvatarEditor(const PageContext& context)
    : Activity(context.navigation, context.activity), m_services(context.services) {
    m_page =
        QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(QStringLiteral("asset:///AvatarEditor.qml"));
    if (!m_page) return;
    if (auto* change = m_page->findChild<wm::rillwork::ActionItem*>(QStringLiteral("change")))
        connect(change, &wm::rillwork::ActionItem::triggered, this, &AvatarEditor::changeAvatar);
    if (auto* remove = m_page->findChild<wm::rillwork::ActionItem*>(QStringLiteral("remove")))
        connect(remove, &wm::rillwork::ActionItem::triggered, this, &AvatarEditor::deleteAvatar);
    new iface::ObservableMonitor([this] { prv_showPicture(); }, this);
}

AvatarEditor::~AvatarEditor() {
    m_services->pavServices()->jsonStream()->cancelOwner(this);
    if (m_page && !m_page->parent()) delete m_page.data();
}

void AvatarEditor::openForOwnPicture(const PageContext& context, QObject* guard) {
    new iface::RunUntilTrue(
        [context] {
            const QSharedPointer<pav::PAVServices> pav = context.services->pavServices();
            const QString uri = pav->globalsManager()->profile().uri();
            switch (pav->avatarManager()->avatarState(uri)) {
            case pav::AvatarManager::HasAvatar:
                if (context.navigation) context.navigation->push(new AvatarEditor(context), true);
                return true;
            case pav::AvatarManager::NoAvatar:
                if (context.navigation)
                    context.navigation->push(
                        new ReplacePicturePane(context.navigation, context.activity, pav->globalsManager()), true);
                return true;
            default: return false;
            }
        },
        guard);
}

void AvatarEditor::prv_showPicture() {
    auto* view = m_page ? m_page->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatarImageView")) : nullptr;
    if (!view) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QString uri = pav->globalsManager()->profile().uri();
    if (pav->avatarManager()->avatarState(uri) != pav::AvatarManager::HasAvatar) {
        showDefault(view);
        return;
    }
    if (const auto avatar = pav->avatarManager()->getAvatar(uri)) {
        view->resetImageSource();
        view->setImage(*avatar);
    }
}

void AvatarEditor::changeAvatar() {
    PAV_USER_EVENT("changeAvatar");
    if (navigationContext())
        navigationContext()->push(
            new ReplacePicturePane(navigationContext(), activityContext(), m_services->pavServices()->globalsManager()),
            true);
}

void AvatarEditor::deleteAvatar() {
    PAV_USER_EVENT("deleteAvatar");
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    pav->avatarManager()->requestAvatarData(
        pav->globalsManager()->profile().uri(),
        pav::AvatarManager::AvatarDataReceiver{this, [this](const QByteArray& picture) { prv_removed(picture); }}, 0);
}

void AvatarEditor::prv_removed(const QByteArray& picture) {
    m_removedPicture = picture;
    m_services->pavServices()->globalsManager()->clearAvatar();
    logAvatarChanged(QStringLiteral("Deleted"));
    if (auto* view = m_page ? m_page->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatarImageView")) : nullptr)
        showDefault(view);
    if (activityContext())
        activityContext()->showSystemToast(tr("Picture removed"), QUrl(), wm::system::SystemUiPosition::BottomCenter,
                                           tr("Undo"), {this, &AvatarEditor::handleUndoDeleteAvatar},
                                           wm::system::SystemUiModality::Application);
}

void AvatarEditor::handleUndoDeleteAvatar(wm::system::SystemUiResult::Type result) {
    PAV_USER_EVENT("undoDeleteAvatar");
    // The picture goes with its toast's one result.
    const QByteArray picture = m_removedPicture;
    m_removedPicture.clear();
    if (result != wm::system::SystemUiResult::ButtonSelection || picture.isEmpty()) return;
    const QString format = imageFormat(picture);
    const QString path =
        pav::FileSystemManager::transferDirectory() + QDir::separator() + QStringLiteral("pavAvatar.") + format;
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size()) {
        file.close();
        QFile::remove(path);
        PAV_LOG(pav::LogFilter::Warning) << "AvatarEditor: cannot write the picture to restore";
        return;
    }
    file.close();
    m_services->pavServices()->globalsManager()->requestChangeAvatar(path);
    logAvatarChanged(format);
    QFile::remove(path);
}

}  // namespace pavui
