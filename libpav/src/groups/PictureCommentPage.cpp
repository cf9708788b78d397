#include "pavui/groups/PictureCommentPage.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/HorizontalScrollControl.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/groups/GroupPictureShareInfoSheet.h"
#include "pavui/groups/PictureCommentHScrollItemManager.h"
#include "pavui/groups/PictureCommentScrollItem.h"
#include "pavui/groups/PictureFiles.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <cmath>

namespace pavui {

namespace {

using wm::system::SystemUiPosition;

const int st_submitKey = 6;
const int st_fileTransferLink = 4;

// Lives while the undo toast of a delete is shown: "Undo" shows the picture again, any other end
// sends the delete. Either way the picture no longer blocks the viewers' actions.
class SystemToastHandler : public QObject {
    Q_OBJECT
public:
    SystemToastHandler(QString pictureUri, QString groupUri, QSharedPointer<pav::GroupPicturesManager> pictures)
        : m_pictureUri(std::move(pictureUri)), m_groupUri(std::move(groupUri)), m_pictures(std::move(pictures)) {}

public slots:
    void handleToastResult(wm::system::SystemUiResult::Type type) {
        PAV_USER_EVENT("toastResult");
        if (type == wm::system::SystemUiResult::ButtonSelection) {
            m_pictures->cancelPendingDelete(m_groupUri);
        } else {
            m_pictures->deletePicture(m_pictureUri, false);
            m_pictures->forgetPendingDelete();
        }
        deleteLater();
    }

private:
    QString m_pictureUri;
    QString m_groupUri;
    QSharedPointer<pav::GroupPicturesManager> m_pictures;
};

}  // namespace

PictureCommentPage::PictureCommentPage(const PageContext& context, const PictureCommentPageParams& params)
    : GroupActivity(context.services->groupManager(), params.groupUri(), context.navigation, context.activity,
                    params.toastOnRemoval(), true),
      m_pictures(params.pictures()),
      m_currentPictureUri(params.pictureUri()),
      m_allServices(context.services),
      m_canScrollItems(params.canScrollItems()) {
    registerControlTypes();
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///PictureCommentPage.qml"));
    prv_setPeekEnabled(!m_canScrollItems);
    if (!m_page) return;

    m_scrollControl = prv_child<HorizontalScrollControl>("hScrollControl");
    if (m_scrollControl) {
        m_itemManager = std::make_unique<PictureCommentHScrollItemManager>(
            PageContext{Activity::navigationContext(), Activity::activityContext(), m_allServices}, m_pictures);
        m_scrollControl->setItemManager(m_itemManager.get());
        m_scrollControl->setPage(m_page);
        m_scrollControl->setWidth(wm::device::DisplayInfo().pixelSize().width());
        m_scrollControl->setMoveable(m_canScrollItems);
    }
    m_page->setProperty("canScrollItems", m_canScrollItems);
    prv_setupInputArea();
    if (m_scrollControl) {
        connect(m_scrollControl, &HorizontalScrollControl::itemActionRequestTriggered, this,
                &PictureCommentPage::handleItemActionRequestTriggered);
        connect(m_scrollControl, &HorizontalScrollControl::indexChanged, this, &PictureCommentPage::handleIndexChanged);
    }
    for (const char* name : {"oViewShortcut", "iViewShortcut"})
        if (auto* shortcut = prv_child<wm::rillwork::AbstractShortcut>(name))
            connect(shortcut, &wm::rillwork::AbstractShortcut::triggered, this, &PictureCommentPage::viewFullImage);
    if (m_scrollControl) {
        if (auto* previous = prv_child<wm::rillwork::AbstractShortcut>("previousShortcut"))
            connect(previous, &wm::rillwork::AbstractShortcut::triggered, m_scrollControl.data(),
                    &HorizontalScrollControl::animateToPrevious);
        if (auto* next = prv_child<wm::rillwork::AbstractShortcut>("nextShortcut"))
            connect(next, &wm::rillwork::AbstractShortcut::triggered, m_scrollControl.data(),
                    &HorizontalScrollControl::animateToNext);
    }
    if (auto* send = prv_child<wm::rillwork::AbstractActionItem>("sendComment"))
        connect(send, &wm::rillwork::AbstractActionItem::triggered, this, &PictureCommentPage::handleEnter);
    else if (auto* toggle = prv_child<wm::rillwork::AbstractActionItem>("showHideComments"))
        connect(toggle, &wm::rillwork::AbstractActionItem::triggered, this, [this] { prv_toggleComments(); });
    if (m_scrollControl)
        m_scrollControl->setActionFilter(
            [this](wm::rillwork::AbstractActionItem* action) { return prv_isActionEnabled(action); });
    if (auto* layout = prv_child<wm::rillwork::LayoutUpdateHandler>("ciaLayoutHandler"))
        connect(layout, &wm::rillwork::LayoutUpdateHandler::layoutFrameChanged, this,
                &PictureCommentPage::handleCiaLayoutHandlerChanged);
    if (m_input) {
        m_input->setHintText(tr("Enter a comment"));
        m_input->setSubmitKey(st_submitKey);
        m_input->setMax(textBounds::pictureComment);
        connect(m_input.data(), &SmartTextArea::textChanged, this, &PictureCommentPage::onCommentChanged);
        connect(m_input->input(), &wm::rillwork::TextInputProperties::submitted, this,
                &PictureCommentPage::handleEnter);
    }
    if (auto* like = prv_child<wm::rillwork::AbstractActionItem>("TagAsFavorite"))
        connect(like, &wm::rillwork::AbstractActionItem::triggered, this,
                &PictureCommentPage::handleTagAsFavoriteClicked);
    if (auto* save = prv_child<wm::rillwork::AbstractActionItem>("SavePicture"))
        connect(save, &wm::rillwork::AbstractActionItem::triggered, this,
                &PictureCommentPage::handleSavePictureClicked);
    new iface::RunUntilTrue([this] { return prv_waitForSelfUri(); }, m_page);
}

PictureCommentPage::~PictureCommentPage() {
    m_captionSheet.clear();
    prv_removeShareLink();
    // The items and their monitors go before the list they read.
    if (m_scrollControl) m_scrollControl->setItemManager(nullptr);
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* PictureCommentPage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

QString PictureCommentPage::title() const { return tr("Pictures"); }

void PictureCommentPage::prv_setPeekEnabled(bool enabled) {
    auto* pane = navigationContext() ? navigationContext()->navigationPane() : nullptr;
    if (pane) pane->setPeekEnabled(enabled);
}

void PictureCommentPage::onVisibilityChanged(bool visible) {
    if (visible) prv_setPeekEnabled(!m_canScrollItems);
}

void PictureCommentPage::onFinish() { prv_setPeekEnabled(true); }

void PictureCommentPage::handleGroupDeleted() {
    if (m_captionSheet) m_captionSheet->close();
}

bool PictureCommentPage::prv_waitForSelfUri() {
    m_selfUri = m_allServices->groupManager()->groupGlobalsManager()->selfUri();
    if (m_selfUri.isEmpty()) {
        PAV_LOG(pav::LogFilter::Info) << "PictureCommentPage-waiting for uri";
        return false;
    }
    PAV_LOG(pav::LogFilter::Info) << "PictureCommentPage-got uri";
    new iface::ObservableMonitor([this] { setupControls(); }, m_page, QString());
    return true;
}

pav::GroupPicture PictureCommentPage::currentPicture() const {
    const int index = m_scrollControl ? m_scrollControl->index() : -1;
    if (index < 0 || index >= m_pictures.size()) {
        PAV_LOG(pav::LogFilter::Warning) << "Error: invalid picture element: " << index;
        return pav::GroupPicture();
    }
    return m_pictures.at(index);
}

void PictureCommentPage::prv_clearSplats(const QString& pictureUri) {
    const auto pictures = m_allServices->groupManager()->groupPicturesManager();
    pictures->clearPictureSplat(pictureUri);
    pictures->clearPictureCommentsSplat(pictureUri);
}

void PictureCommentPage::setupControls() {
    if (m_deletePending || !m_page || !m_scrollControl) return;
    const auto picturesManager = m_allServices->groupManager()->groupPicturesManager();
    int found = -1;
    for (int i = 0, n = m_pictures.size(); i < n && found < 0; ++i)
        if (m_pictures.at(i).uri() == m_currentPictureUri) found = i;
    if (found >= 0) {
        if (m_scrollControl->index() != found) {
            m_scrollControl->showItem(found);
            prv_clearSplats(m_currentPictureUri);
        }
    } else {
        const QString gone = tr("The picture was deleted");
        const int size = m_pictures.size();
        const int index = std::min(m_scrollControl->index(), size - 1);
        if (size == 0 || index < 0) {
            finishWithToast(gone, SystemUiPosition::MiddleCenter, QString(), {});
            return;
        }
        m_scrollControl->showItem(index);
        m_currentPictureUri = m_pictures.at(index).uri();
        activityContext()->showSystemToast(gone, QUrl(), SystemUiPosition::MiddleCenter);
        prv_clearSplats(m_currentPictureUri);
    }

    if (auto* send = prv_child<wm::rillwork::AbstractActionItem>("sendComment")) send->setEnabled(prv_hasCommentText());
    const auto layout = m_allServices->uiServices()->uiLayoutManager();
    auto* item = qobject_cast<PictureCommentScrollItem*>(m_scrollControl->currentItem());
    if (layout && layout->canHidePictureComments() && item && item->itemRoot()) {
        prv_setCommentsShown(item->itemRoot()->property("showComments").toBool());
        prv_setCommentPadding(m_page->property("ciaHeight").toInt());
    }

    const bool allowed = picturesManager->pendingDeleteUri().isEmpty();
    const pav::GroupPicture picture = currentPicture();
    const bool mine = !picture.groupContactUri().isEmpty() && picture.groupContactUri() == m_selfUri;

    auto* caption = prv_child<wm::rillwork::ActionItem>("AddCaption");
    if (!mine) {
        if (caption) {
            m_page->removeAction(caption);
            delete caption;
        }
    } else {
        const QString title = picture.caption().isEmpty() ? tr("Add Caption") : tr("Edit Caption");
        if (!caption) {
            caption = new wm::rillwork::ActionItem;
            caption->setObjectName(QStringLiteral("AddCaption"));
            caption->setImageSource(QUrl(QStringLiteral("asset:///images/ic_add_caption.png")));
            connect(caption, &wm::rillwork::ActionItem::triggered, this, &PictureCommentPage::handleAddCaptionClicked);
            m_page->addAction(caption);
        }
        caption->setTitle(title);
        caption->setEnabled(allowed);
    }

    const bool mayDelete = mine || m_allServices->groupManager()->group(groupUri()).isAdmin();
    auto* remove = prv_child<wm::rillwork::DeleteActionItem>("deletePictureAction");
    if (!mayDelete) {
        if (remove) {
            m_page->removeAction(remove);
            delete remove;
        }
    } else {
        if (!remove) {
            remove = new wm::rillwork::DeleteActionItem;
            remove->setObjectName(QStringLiteral("deletePictureAction"));
            remove->setImageSource(QUrl(QStringLiteral("asset:///images/bin.png")));
            connect(remove, &wm::rillwork::ActionItem::triggered, this,
                    &PictureCommentPage::handleDeletePictureClicked);
            m_page->addAction(remove);
        }
        remove->setTitle(tr("Delete Picture"));
        remove->setEnabled(allowed);
    }

    prv_refreshShareAction(picture, allowed);

    if (auto* like = prv_child<wm::rillwork::AbstractActionItem>("TagAsFavorite")) {
        if (picture.favorite()) {
            like->setTitle(tr("Unlike Picture"));
            like->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_unlike.png")));
        } else {
            like->setTitle(tr("Like Picture"));
            like->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_like.png")));
        }
        like->setEnabled(allowed);
    }
    if (auto* save = prv_child<wm::rillwork::AbstractActionItem>("SavePicture")) save->setEnabled(allowed);
    LocaleManager::trackLocale();
}

// The link is made once per shown picture (file and name), in the application's temporary folder.
void PictureCommentPage::prv_refreshShareAction(const pav::GroupPicture& picture, bool enabled) {
    const QString file = PictureFiles::pictureFile(picture);
    const QString name = PictureFiles::fileName(picture);
    auto* share = prv_child<wm::rillwork::InvokeActionItem>("sharePicture");
    if (!share || file != m_sharedFile || name != m_sharedName) {
        if (share) {
            m_page->removeAction(share);
            delete share;
        }
        prv_removeShareLink();
        m_sharedFile = file;
        m_sharedName = name;
        const QString suffix = QFileInfo(file).suffix();
        QUrl url = QUrl::fromLocalFile(file);
        const QString linkPath = PictureFiles::shareFolder() + QDir::separator() + name + QLatin1Char('.') + suffix;
        if (!file.isEmpty() && QFile::link(file, linkPath)) {
            m_shareLink = new QFile(linkPath, this);
            url = QUrl::fromLocalFile(linkPath);
        }
        auto* query = new wm::rillwork::InvokeQuery;
        query->setObjectName(QStringLiteral("sharePictureQuery"));
        query->setMimeType(QStringLiteral("image/") + suffix);
        query->setUri(QUrl(QStringLiteral("file://") + url.toLocalFile()));
        query->setFileTransferMode(st_fileTransferLink);
        query->setInvokeActionId(QStringLiteral("wm.action.SHARE"));
        share = new wm::rillwork::InvokeActionItem(query);
        share->setObjectName(QStringLiteral("sharePicture"));
        share->setImageSource(QUrl(QStringLiteral("asset:///images/Bubble/ic_share_image.png")));
        connect(share, &wm::rillwork::ActionItem::triggered, this, &PictureCommentPage::handleSharePictureClicked);
        m_page->addAction(share);
    }
    share->setTitle(tr("Share Picture"));
    share->setEnabled(enabled);
}

void PictureCommentPage::prv_removeShareLink() {
    if (!m_shareLink) return;
    m_shareLink->remove();
    delete m_shareLink;
    m_shareLink = nullptr;
}

QString PictureCommentPage::shareLinkPath() const { return m_shareLink ? m_shareLink->fileName() : QString(); }

bool PictureCommentPage::prv_hasCommentText() const { return m_input && !m_input->text().trimmed().isEmpty(); }

bool PictureCommentPage::prv_isActionEnabled(wm::rillwork::AbstractActionItem* action) const {
    if (action->objectName() == QLatin1String("sendComment")) return prv_hasCommentText();
    // The others follow the pending delete, whatever the control says.
    return m_allServices->groupManager()->groupPicturesManager()->pendingDeleteUri().isEmpty();
}

void PictureCommentPage::handleIndexChanged(int currentIndex) {
    PAV_USER_EVENT("handleIndexChanged");
    if (currentIndex >= 0 && currentIndex < m_pictures.size()) {
        m_currentPictureUri = m_pictures.at(currentIndex).uri();
        prv_clearSplats(m_currentPictureUri);
    }
    setupControls();
}

// Blanks only are not sent, from the action or the submit key; what is sent is trimmed.
void PictureCommentPage::handleEnter() {
    PAV_USER_EVENT("handleEnter");
    if (!m_input) return;
    const QString text = m_input->text().trimmed();
    if (text.isEmpty()) return;
    const pav::GroupPicture picture = currentPicture();
    if (picture.uri().isEmpty()) return;
    m_allServices->groupManager()->groupPicturesManager()->addComment(text, picture.uri());
    m_input->setText(QString(), false);
}

void PictureCommentPage::prv_setCommentsShown(bool show) {
    if (auto* toggle = prv_child<wm::rillwork::AbstractActionItem>("showHideComments")) {
        wm::rillwork::AbstractShortcut* shortcut = toggle->shortcutAt(0);
        auto* key = qobject_cast<wm::rillwork::Shortcut*>(shortcut);
        if (show) {
            toggle->setTitle(tr("Picture"));
            toggle->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_view_image.png")));
            if (key) key->setKey(tr("R"));
        } else {
            toggle->setTitle(tr("Comments"));
            toggle->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_comments.png")));
            if (key) key->setKey(tr("C"));
        }
    }
    if (show && m_input) m_input->requestFocus();
    m_page->setProperty("showConversationInputArea", show);
    if (!m_scrollControl) return;
    if (auto* item = qobject_cast<PictureCommentScrollItem*>(m_scrollControl->currentItem()))
        if (item->itemRoot()) item->itemRoot()->setProperty("showComments", show);
    for (HorizontalScrollControlItem* other : {m_scrollControl->previousItem(), m_scrollControl->nextItem()})
        if (auto* item = qobject_cast<PictureCommentScrollItem*>(other))
            if (item->itemRoot()) item->itemRoot()->setProperty("showComments", false);
}

void PictureCommentPage::prv_toggleComments() {
    auto* item = m_scrollControl ? qobject_cast<PictureCommentScrollItem*>(m_scrollControl->currentItem()) : nullptr;
    if (item && item->itemRoot()) prv_setCommentsShown(!item->itemRoot()->property("showComments").toBool());
}

void PictureCommentPage::prv_setCommentPadding(int height) {
    auto* item = m_scrollControl ? qobject_cast<PictureCommentScrollItem*>(m_scrollControl->currentItem()) : nullptr;
    if (!item || !item->itemRoot()) return;
    if (auto* padding = item->itemRoot()->findChild<wm::rillwork::Container*>(QStringLiteral("ciaPaddingContainer")))
        padding->setPreferredHeight(float(height));
}

void PictureCommentPage::handleCiaLayoutHandlerChanged(QRectF layoutFrame) {
    prv_setCommentPadding(int(std::lround(layoutFrame.height())));
}

void PictureCommentPage::handleTagAsFavoriteClicked() {
    PAV_USER_EVENT("tagAsFavoriteClicked");
    const pav::GroupPicture picture = currentPicture();
    const auto pictures = m_allServices->groupManager()->groupPicturesManager();
    if (picture.favorite())
        pictures->removeFavoriteTag(picture.uri());
    else
        pictures->addFavoriteTag(picture.uri());
}

void PictureCommentPage::handleAddCaptionClicked() {
    PAV_USER_EVENT("addCaptionClicked");
    const pav::GroupPicture picture = currentPicture();
    if (picture.uri().isEmpty()) return;
    // Released after the closing signal has returned.
    m_captionSheet.reset(
        new GroupPictureShareInfoSheet(m_allServices, activityContext(), picture.picturePathThumbnail(), groupUri(),
                                       picture.caption(), picture.uri(), this),
        &QObject::deleteLater);
    m_captionSheet->connectClosed({this, &PictureCommentPage::onInfoPaneClosed});
}

void PictureCommentPage::onInfoPaneClosed() {
    PAV_USER_EVENT("infoPaneClosed");
    m_captionSheet.clear();
}

void PictureCommentPage::handleDeletePictureClicked() {
    PAV_USER_EVENT("deletePictureClicked");
    const pav::GroupPicture picture = currentPicture();
    if (picture.uri().isEmpty()) return;
    m_deletePending = true;
    const auto pictures = m_allServices->groupManager()->groupPicturesManager();
    pictures->hidePictureForDelete(groupUri(), picture.uri());
    auto* handler = new SystemToastHandler(picture.uri(), groupUri(), pictures);
    finishWithToast(tr("Picture deleted"), SystemUiPosition::MiddleCenter, tr("Undo"),
                    {handler, &SystemToastHandler::handleToastResult});
}

void PictureCommentPage::handleSharePictureClicked() { PAV_USER_EVENT("sharePictureClicked"); }

void PictureCommentPage::handleSavePictureClicked() {
    PAV_USER_EVENT("savePictureClicked");
    const pav::GroupPicture picture = currentPicture();
    bool onMediaCard = false;
    const QString saved =
        PictureFiles::save(picture, m_allServices->groupManager()->group(groupUri()).name(), &onMediaCard);
    QString text;
    if (saved.isEmpty())
        text = tr("Unable to save picture.");
    else
        text = onMediaCard ? tr("Picture saved to media card") : tr("Picture saved to device");
    activityContext()->showSystemToast(text, QUrl(), SystemUiPosition::MiddleCenter);
}

void PictureCommentPage::viewFullImage() {
    handleItemActionRequestTriggered(m_scrollControl ? m_scrollControl->index() : -1);
}

void PictureCommentPage::handleItemActionRequestTriggered(int) {
    PAV_USER_EVENT("handleItemActionRequestTriggered");
    const QString path = PictureFiles::pictureFile(currentPicture());
    if (path.isEmpty()) return;
    wm::system::InvokeRequest request;
    request.setAction(QStringLiteral("wm.action.VIEW"));
    request.setTarget(QStringLiteral("sys.pictures.card.previewer"));
    request.setUri(QUrl(QStringLiteral("file://") + path));
    request.setFileTransferMode(st_fileTransferLink);
    wm::system::InvokeManager manager;
    delete manager.invoke(request);
}

void PictureCommentPage::prv_setupInputArea() {
    auto* area = prv_child<wm::rillwork::Container>("convInputArea");
    m_input = prv_child<SmartTextArea>("input");
    if (!area) return;
    if (m_input) connect(m_input.data(), &SmartTextArea::focusedChanged, this, &PictureCommentPage::onFocusChanged);
    // showVkb is declared in the page's QML.
    connect(area, SIGNAL(showVkb(bool)), this, SLOT(onShowVkb(bool)));
    if (auto* emoticons = area->findChild<wm::rillwork::Container*>(QStringLiteral("emoticons")))
        connect(emoticons, &wm::rillwork::Container::touch, this, &PictureCommentPage::blockPeek);
    if (m_scrollControl)
        connect(m_scrollControl.data(), &HorizontalScrollControl::touch, this,
                &PictureCommentPage::touchHandlerHideEmoticons);
    m_emoticonHandler =
        new EmoticonHandler(area, m_page, m_allServices->uiServices()->vkbManager(), m_page, false, 141, 105);
    m_emoticonHandler->updateForKeyboard(false);
}

void PictureCommentPage::onCommentChanged(QString) {
    if (m_input && !wm::device::HardwareInfo().isPhysicalKeyboardDevice()) m_input->loseFocus();
}

void PictureCommentPage::onShowVkb(bool show) {
    if (m_emoticonHandler) m_emoticonHandler->followKeyboardRequest(show, m_input);
}

void PictureCommentPage::onFocusChanged(bool focus) {
    if (m_emoticonHandler && m_page) m_emoticonHandler->followInputFocus(focus);
}

void PictureCommentPage::touchHandlerHideEmoticons() {
    if (m_emoticonHandler && m_emoticonHandler->hideForTouch()) {
        PAV_USER_EVENT("hide emoticons");
    }
}

void PictureCommentPage::blockPeek(wm::rillwork::TouchEvent* event) {
    if (event) prv_setPeekEnabled(event->isUp() || event->isCancel());
}

}  // namespace pavui

#include "PictureCommentPage.moc"
