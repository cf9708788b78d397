#include "pavui/channels/ChannelViewPostPage.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelImageManager.h"
#include "pav/FileSystemManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelPostCommentListItemProvider.h"
#include "pavui/channels/ChannelPostRenderer.h"
#include "pavui/channels/channelCounts.h"
#include "pavui/imageFormat.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QDateTime>
#include <QtCore/QTemporaryFile>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>

namespace pavui {

namespace {

const int st_timeStyle = 4;
const int st_pictureSize = 720;
const int st_submitKey = 6;
const int st_inputFlags = 0x401;
const int st_scrollAnimation = 2;

bool prv_physicalKeyboard() { return wm::device::HardwareInfo().isPhysicalKeyboardDevice(); }

}  // namespace

ChannelViewPostPage::ChannelViewPostPage(QString postId, QString channelUri, const PageContext& context)
    : Activity(context.navigation, context.activity),
      m_postId(std::move(postId)),
      m_channelUri(std::move(channelUri)),
      m_services(context.services) {
    registerControlTypes();
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///ChannelViewPostPage.qml"));
    const QSharedPointer<pav::ChannelManager> channels = m_services->pavServices()->channelManager();
    m_posts = channels->channelPosts(m_channelUri);
    m_commentsEnabled = channels->channel(m_channelUri).fields().commentsEnabled;
    if (!m_page) return;

    m_postView = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///ChannelPostView.qml"));
    if (m_postView) {
        // The page is the post view's home whenever no list row holds it.
        m_postView->setParent(m_page);
        if (auto* hype = m_postView->findChild<wm::rillwork::ImageButton*>(QStringLiteral("hypeButton")))
            connect(hype, &wm::rillwork::ImageButton::clicked, this, &ChannelViewPostPage::handleHypeClicked);
    }

    if (auto* content = prv_child<wm::rillwork::Container>("content")) {
        m_commentListView = std::make_unique<ChannelPostCommentList::View>(m_postView, content);
        m_commentListView->setListItemProvider(
            new ChannelPostCommentListItemProvider(
                PageContext{this->navigationContext(), this->activityContext(), m_services},
                m_commentListView->control()),
            [this] { prv_refresh(); });
        const QString channel = m_channelUri;
        // The post's id is its list key: the time it sorts by, a space, and the service's id.
        const QString key = m_postId;
        m_commentList = new ChannelPostCommentList(
            *m_commentListView, m_channelUri,
            [channels, channel, key] {
                return ChannelPostCommentList::Comments(channels->postComments(channel, key).data());
            },
            m_commentsEnabled, this);
    }

    if (auto* comment = prv_child<wm::rillwork::AbstractActionItem>("comment"))
        connect(comment, &wm::rillwork::AbstractActionItem::triggered, this,
                &ChannelViewPostPage::onCommentActionTriggered);
    if (auto* hype = prv_child<wm::rillwork::AbstractActionItem>("hype"))
        connect(hype, &wm::rillwork::AbstractActionItem::triggered, this, &ChannelViewPostPage::onHypePost);

    prv_setUpCommentInput();

    if (auto* picture =
            m_postView ? m_postView->findChild<wm::rillwork::ImageView*>(QStringLiteral("postImage")) : nullptr) {
        auto* tap = new wm::rillwork::TapHandler(picture);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &ChannelViewPostPage::handlePictureTapped);
        picture->addGestureHandler(tap);
        auto* menu = new wm::rillwork::ContextMenuHandler(picture);
        connect(menu, &wm::rillwork::ContextMenuHandler::populating, this, &ChannelViewPostPage::onContextMenuShowing);
        picture->setContextMenuHandler(menu);
    }
}

ChannelViewPostPage::~ChannelViewPostPage() {
    delete m_commentList;
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* ChannelViewPostPage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

void ChannelViewPostPage::prv_setUpCommentInput() {
    m_input = prv_child<SmartTextArea>("input");
    if (m_input) {
        m_input->setMax(textBounds::postComment);
        m_input->setMinHeight(80);
        m_input->setMaxHeight(240);
        m_input->setSubmitKey(st_submitKey);
        if (m_input->input()) {
            m_input->input()->setFlags(st_inputFlags);
            connect(m_input->input(), &wm::rillwork::TextInputProperties::submitted, this,
                    &ChannelViewPostPage::onCommentActionTriggered);
        }
        connect(m_input.data(), &SmartTextArea::textChanging, this, &ChannelViewPostPage::onTextChanging);
        connect(m_input.data(), &SmartTextArea::textChanged, this, &ChannelViewPostPage::onTextChanged);
        connect(m_input.data(), &SmartTextArea::focusedChanged, this, &ChannelViewPostPage::onFocusChanged);
    }
    auto* area = prv_child<wm::rillwork::Container>("commentInputArea");
    if (area) {
        connect(area, SIGNAL(showVkb(bool)), this, SLOT(onShowVkb(bool)));
        if (auto* emoticons = area->findChild<wm::rillwork::Container*>(QStringLiteral("emoticons")))
            connect(emoticons, &wm::rillwork::Container::touch, this, &ChannelViewPostPage::blockPeek);
        m_emoticonHandler = new EmoticonHandler(area, m_page, m_services->uiServices()->vkbManager(), this,
                                                prv_physicalKeyboard(), 141, 105);
    }
    if (auto* content = prv_child<wm::rillwork::Container>("content"))
        connect(content, &wm::rillwork::Container::touch, this, &ChannelViewPostPage::touchHandlerHideEmoticons);
    if (auto* comment = prv_child<wm::rillwork::AbstractActionItem>("comment"))
        comment->setEnabled(prv_physicalKeyboard());
}

void ChannelViewPostPage::focusCommentInput() {
    if (m_input) m_input->requestFocus();
}

QString ChannelViewPostPage::previewFileName() const { return m_previewFile ? m_previewFile->fileName() : QString(); }

void ChannelViewPostPage::prv_refresh() {
    if (!m_page) return;
    const QSharedPointer<pav::ChannelManager> channels = m_services->pavServices()->channelManager();
    const int missing = channels->isPostMissing(m_channelUri, m_postId);
    if (missing == 1) {
        m_page->setProperty("isPostDeleted", true);
        m_page->removeAllActions();
        return;
    }
    const pav::ChannelPost post = channels->post(m_channelUri, m_postId);
    // Comments others wrote while the page is open (their count came pushed): fetched again, so the
    // list holds what the count says. The user's own come into the list by themselves.
    if (missing == 0) {
        const qint64 count = post.commentCount();
        if (m_commentCount >= 0 && count > m_commentCount) {
            const qint64 own = std::min<qint64>(count - m_commentCount, m_ownComments);
            m_ownComments -= int(own);
            if (count - m_commentCount > own && m_commentList) m_commentList->reload();
        }
        m_commentCount = count;
    }
    const pav::Channel channel = channels->channel(m_channelUri);
    m_page->setProperty("hyped", post.hyped());
    if (m_postView) {
        m_postView->setProperty("hyped", post.hyped());
        m_postView->setProperty("titleText", post.title());
        m_postView->setProperty("postText", post.content());
        m_postView->setProperty("isOwner", channel.fields().isOwner);
        m_postView->setProperty("commentCount", channelCounts::comments(post.commentCount()));
        m_postView->setProperty("hasComments", post.commentCount() > 0);
        m_postView->setProperty("likeCount", channelCounts::hypes(post.likeCount()));
        m_postView->setProperty("readCount", channelCounts::reads(post.readCount()));
        m_postView->setProperty("timeText", m_services->uiServices()->timestampManager()->formatRelativeTime(
                                                post.timePosted(), st_timeStyle));
        if (post.images().isEmpty()) {
            m_postView->setProperty("hasImage", false);
        } else if (auto* view = m_postView->findChild<wm::rillwork::ImageView*>(QStringLiteral("postImage"))) {
            const pav::ChannelImageManager::ImagePtr picture =
                m_services->pavServices()->channelImageManager()->postImage(m_channelUri, m_postId, st_pictureSize);
            if (picture) view->setImage(*picture);
        }
        m_postView->setProperty("channelNameText", channel.fields().displayName);
        m_postView->setProperty("commentsEnabled", channel.fields().commentsEnabled);
    }
    const bool enabled = channel.fields().commentsEnabled;
    if (enabled != m_commentsEnabled) {
        m_commentsEnabled = enabled;
        if (m_commentList) m_commentList->followCommentsEnabled(enabled);
    }
    auto* area = prv_child<wm::rillwork::Container>("commentInputArea");
    auto* comment = prv_child<wm::rillwork::AbstractActionItem>("comment");
    if (area && m_input && comment) {
        const bool typed = !m_input->text().trimmed().isEmpty();
        if (!enabled) {
            area->setVisible(false);
            comment->setEnabled(false);
        } else if (prv_physicalKeyboard()) {
            if (area->isVisible()) comment->setEnabled(typed);
        } else {
            area->setVisible(true);
            comment->setEnabled(typed);
        }
    }
    LocaleManager::trackLocale();
}

void ChannelViewPostPage::onHypePost() {
    PAV_USER_EVENT("handleOnHypePost");
    const bool hyped = m_postView && m_postView->property("hyped").toBool();
    m_services->pavServices()->channelManager()->hypeChannelPost(m_channelUri, m_postId, !hyped);
}

void ChannelViewPostPage::handleHypeClicked() {
    PAV_USER_EVENT("handleHypeClicked");
    onHypePost();
}

void ChannelViewPostPage::onPostComment() {
    PAV_USER_EVENT("onPostComment");
    if (!m_input) return;
    const QString text = m_input->text();
    if (!text.trimmed().isEmpty()) {
        m_services->pavServices()->channelManager()->postChannelComment(m_channelUri, m_postId, text);
        // The list shows it once the service took it: the count it adds asks for nothing more.
        ++m_ownComments;
    }
    m_input->setText(QString(), false);
    if (!prv_physicalKeyboard()) m_input->loseFocus();
    wm::rillwork::ListView* list = m_commentListView ? m_commentListView->control()->listView() : nullptr;
    if (list && list->dataModel() && list->dataModel()->childCount(QVariantList()) > 1)
        list->scrollToItem(QVariantList{0}, st_scrollAnimation);
}

void ChannelViewPostPage::onTextChanging(QString) { prv_refresh(); }

void ChannelViewPostPage::onTextChanged(QString) { prv_refresh(); }

void ChannelViewPostPage::onCommentActionTriggered() {
    PAV_USER_EVENT("onCommentActionTriggered");
    if (!prv_physicalKeyboard()) {
        onPostComment();
        return;
    }
    auto* area = prv_child<wm::rillwork::Container>("commentInputArea");
    auto* comment = prv_child<wm::rillwork::AbstractActionItem>("comment");
    if (!area || !comment) return;
    if (area->isVisible()) {
        onPostComment();
        area->setVisible(false);
        comment->setEnabled(true);
    } else {
        area->setVisible(true);
        comment->setEnabled(false);
        focusCommentInput();
    }
}

void ChannelViewPostPage::onShowVkb(bool show) {
    if (m_emoticonHandler) m_emoticonHandler->followKeyboardRequest(show, m_input);
}

void ChannelViewPostPage::onFocusChanged(bool focused) {
    if (m_emoticonHandler) m_emoticonHandler->followInputFocus(focused);
}

void ChannelViewPostPage::touchHandlerHideEmoticons() {
    if (m_emoticonHandler && m_emoticonHandler->hideForTouch()) {
        PAV_USER_EVENT("hide emoticons");
    }
}

void ChannelViewPostPage::blockPeek(wm::rillwork::TouchEvent* event) {
    auto* pane = navigationContext() ? navigationContext()->navigationPane() : nullptr;
    if (pane && event) pane->setPeekEnabled(event->isUp() || event->isCancel());
}

void ChannelViewPostPage::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("onContextMenuShowing");
    auto* picture = m_postView ? m_postView->findChild<wm::rillwork::ImageView*>(QStringLiteral("postImage")) : nullptr;
    if (!picture || picture->actionSetCount() > 0) return;
    auto* set = new wm::rillwork::ActionSet;
    auto* view = new wm::rillwork::ActionItem(set);
    view->setObjectName(QStringLiteral("viewPictureAction"));
    view->setTitle(tr("View Picture"));
    view->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_view_image.png")));
    connect(view, &wm::rillwork::AbstractActionItem::triggered, this, &ChannelViewPostPage::handleViewPictureAction);
    set->add(view);
    picture->addActionSet(set);
}

void ChannelViewPostPage::handlePictureTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("handlePictureTapped");
    handleViewPictureAction();
}

void ChannelViewPostPage::prv_setShowIndicator(bool show) {
    if (auto* content = prv_child<QObject>("content")) content->setProperty("showIndicator", show);
}

// Only web pictures are fetched; the body is capped and the reply and its manager go when done.
void ChannelViewPostPage::handleViewPictureAction() {
    PAV_USER_EVENT("handleViewPictureAction");
    const QUrl url(m_services->pavServices()->channelManager()->post(m_channelUri, m_postId).largestImageUrl());
    const QString scheme = url.scheme().toLower();
    if (url.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelViewPostPage: no web picture to view";
        return;
    }
    prv_setShowIndicator(true);
    m_networkManager = new QNetworkAccessManager(this);
    connect(m_networkManager.data(), &QNetworkAccessManager::finished, this,
            &ChannelViewPostPage::fileDownloadFinished);
    QNetworkReply* reply = m_networkManager->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > st_maxPictureBytes || total > st_maxPictureBytes) reply->abort();
    });
}

void ChannelViewPostPage::fileDownloadFinished(QNetworkReply* reply) {
    prv_setShowIndicator(false);
    if (!reply) return;
    reply->deleteLater();
    if (QNetworkAccessManager* manager = reply->manager()) manager->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelViewPostPage: picture download failed: " << reply->errorString();
        return;
    }
    const QByteArray data = reply->read(st_maxPictureBytes + 1);
    if (data.size() > st_maxPictureBytes) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelViewPostPage: picture too large";
        return;
    }
    prv_showPreview(data);
}

void ChannelViewPostPage::prv_showPreview(const QByteArray& data) {
    const QString format = imageFormat(data);
    if (format.isEmpty() || QImage::fromData(data).isNull()) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelViewPostPage: not a picture";
        return;
    }
    const QString name = FileTransferUtil::sanitizeFileName(QString::number(QDateTime::currentMSecsSinceEpoch()));
    QSharedPointer<QTemporaryFile> file(pav::FileSystemManager::writeTemporaryFile(
        data, QLatin1Char('.') + format, name + QStringLiteral("_XXXXXX"), QString(), nullptr));
    if (!file) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelViewPostPage: could not write the picture's copy";
        return;
    }
    file->setPermissions(file->permissions() | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    m_previewFile = file;
    wm::system::InvokeRequest request;
    request.setAction(QStringLiteral("wm.action.VIEW"));
    request.setTarget(QStringLiteral("sys.pictures.card.previewer"));
    request.setUri(QUrl::fromLocalFile(file->fileName()));
    m_invokeManager.invoke(request)->deleteLater();
}

}  // namespace pavui
