#include "pavui/groups/PictureCommentScrollItem.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/Log.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/ImageRotator.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationContext.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/groups/CommentListItem.h"
#include "pavui/groups/PictureCommentViews.h"
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTimer>

namespace pavui {

namespace {
const int st_timeStyle = 4;

}  // namespace

PictureCommentScrollItem::PictureCommentScrollItem(const PageContext& context, int index, Pictures pictures,
                                                   QObject* parent)
    : HorizontalScrollControlItem(parent), m_allServices(context.services), m_pictures(std::move(pictures)) {
    m_root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///PictureCommentScrollItem.qml"));
    setRoot(m_root);
    m_captionTimer = new QTimer(this);
    m_captionTimer->setSingleShot(true);
    const QSharedPointer<pav::GroupPicturesManager> picturesManager =
        m_allServices->groupManager()->groupPicturesManager();
    m_views = new PictureCommentViews(
        m_pictures, index,
        [picturesManager](const QString& uri) {
            return PictureCommentViews::Comments(picturesManager->pictureComments(uri).data());
        },
        this);
    connect(m_views, &PictureCommentViews::pictureChanged, this, [this] {
        prv_showPicture();
        prv_updateHeader();
    });
    if (!m_root) return;

    connect(m_captionTimer, &QTimer::timeout, this, &PictureCommentScrollItem::timerExpired);
    prv_showOverlay(true);

    auto* picture = m_root->findChild<wm::rillwork::ImageView*>(QStringLiteral("picture"));
    if (picture) {
        connect(picture, &wm::rillwork::ImageView::touch, this,
                qOverload<wm::rillwork::TouchEvent*>(&PictureCommentScrollItem::showImageCaption));
        auto* pinch = new wm::rillwork::PinchHandler(this);
        connect(pinch, &wm::rillwork::PinchHandler::pinchEnded, this, &PictureCommentScrollItem::onPinchEnd);
        auto* doubleTap = new wm::rillwork::DoubleTapHandler(this);
        connect(doubleTap, &wm::rillwork::DoubleTapHandler::doubleTapped, this,
                qOverload<wm::rillwork::DoubleTapEvent*>(&PictureCommentScrollItem::onDoubleTap));
        picture->addGestureHandler(pinch);
        picture->addGestureHandler(doubleTap);
    }
    if (auto* caption = m_root->findChild<wm::rillwork::Container*>(QStringLiteral("imageCaptionContainer")))
        connect(caption, &wm::rillwork::Container::touch, this,
                qOverload<wm::rillwork::TouchEvent*>(&PictureCommentScrollItem::showImageCaption));

    m_commentListView = m_root->findChild<wm::rillwork::ListView*>(QStringLiteral("commentListView"));
    if (m_commentListView) {
        m_scrollState = wm::rillwork::ListScrollStateHandler::create(m_commentListView);
        m_commentListView->setListItemProvider(
            new ComputedListItemManager<CommentListItem, PictureCommentScrollItemCallbacks>(
                m_allServices, context.navigation, context.activity, nullptr));
        m_commentListView->setDataModel(new pav::DataModelAdapter<pav::PictureComment>(m_views->comments()));
        connect(m_scrollState.data(), &wm::rillwork::ListScrollStateHandler::atEndChanged, this,
                &PictureCommentScrollItem::onCommentListAtEndChanged);
    }

    m_awaitingFullSize = !QFile::exists(m_views->picture().picturePathFullsize());
    prv_showPicture();
    new iface::ObservableMonitor([this] { prv_updateHeader(); }, this, QString());
}

PictureCommentScrollItem::~PictureCommentScrollItem() {
    // The rows go before the comment list they read.
    if (m_commentListView) m_commentListView->resetDataModel();
}

int PictureCommentScrollItem::index() const { return m_views->index(); }

pav::GroupPicture PictureCommentScrollItem::picture() const { return m_views->picture(); }

void PictureCommentScrollItem::prv_showPicture() {
    auto* view = m_root ? m_root->findChild<wm::rillwork::ImageView*>(QStringLiteral("picture")) : nullptr;
    if (!view) return;
    const pav::GroupPicture picture = m_views->picture();
    const QString path = m_awaitingFullSize ? picture.picturePathThumbnail() : picture.picturePathFullsize();
    if (path.isEmpty()) return;
    view->setRotationZ(ImageRotator::displayRotation(path));
    view->setImageSource(QUrl::fromLocalFile(path));
}

void PictureCommentScrollItem::prv_updateHeader() {
    const int index = m_views->index();
    if (!m_root || index < 0 || index >= m_pictures.size()) return;
    const pav::GroupPicture picture = m_pictures.at(index);
    const int comments = m_views->comments().size();
    m_root->setProperty("nbComments", comments);
    // A list that stood at its end follows a new comment; one the user scrolled up stays put. The
    // picture heads the list: it opens on the picture, not scrolled past it to the newest comment.
    if (m_commentListView && m_shownComments > 0 && comments != m_shownComments &&
        (!m_scrollState || m_scrollState->isAtEnd()))
        m_commentListView->scrollToPosition(wm::rillwork::ScrollPosition::End);
    m_shownComments = comments;
    if (auto* number = m_root->findChild<wm::rillwork::Label*>(QStringLiteral("imageNumber")))
        number->setText(tr("Picture %1 of %2").arg(index + 1).arg(m_pictures.size()));
    if (auto* caption = m_root->findChild<wm::rillwork::Label*>(QStringLiteral("imageCaption"))) {
        caption->setTextFormat(wm::rillwork::TextFormat::Plain);
        caption->setText(picture.caption());
    }
    if (m_awaitingFullSize && QFile::exists(picture.picturePathFullsize())) {
        m_awaitingFullSize = false;
        prv_showPicture();
    }
    m_root->setProperty("isFavourite", picture.favorite());
    if (auto* postedBy = m_root->findChild<wm::rillwork::Label*>(QStringLiteral("postedBy"))) {
        // The service sends the picture's time in milliseconds.
        const qint64 seconds = picture.timestamp().toLongLong() / 1000;
        const int days = int(QDateTime::currentDateTime().daysTo(QDateTime::fromSecsSinceEpoch(seconds)));
        const QString time = m_allServices->uiServices()->timestampManager()->formatRelativeTime(seconds, st_timeStyle);
        const QString name =
            m_allServices->groupManager()->groupContactManager()->groupContact(picture.groupContactUri()).name();
        postedBy->setTextFormat(wm::rillwork::TextFormat::Plain);
        if (days == 0)
            postedBy->setText(tr("Added today at %1 by %2").arg(time, name));
        else if (days == -1)
            postedBy->setText(tr("Added yesterday at %1 by %2").arg(time, name));
        else
            postedBy->setText(tr("Added %1 days ago by %2").arg(tr("%1").arg(days).remove('-'), name));
    }
    LocaleManager::trackLocale();
}

void PictureCommentScrollItem::prv_play(const char* animation) {
    if (auto* fade = m_root ? m_root->findChild<wm::rillwork::AbstractAnimation*>(QLatin1String(animation)) : nullptr)
        fade->play();
}

void PictureCommentScrollItem::prv_showOverlay(bool show) {
    if (auto* number = m_root->findChild<wm::rillwork::Container*>(QStringLiteral("imageNumberContainer")))
        number->setVisible(show);
    m_root->setProperty("imageCaptionVisible", show);
    if (!show) return;
    prv_play("numberFadeIn");
    prv_play("fadeIn");
    m_captionTimer->start(st_captionMs);
}

void PictureCommentScrollItem::showImageCaption(wm::rillwork::TouchEvent* event) {
    if (!m_root) return;
    auto* caption = m_root->findChild<wm::rillwork::Label*>(QStringLiteral("imageCaption"));
    if (!caption || !caption->multiline()) return;
    if (event && !event->isUp()) return;
    PAV_USER_EVENT("imageCaption");
    if (m_captionTimer->isActive()) {
        m_captionTimer->stop();
        prv_showOverlay(false);
    } else {
        prv_showOverlay(true);
    }
}

void PictureCommentScrollItem::showImageCaption() { showImageCaption(nullptr); }

void PictureCommentScrollItem::timerExpired() {
    prv_play("numberFadeOut");
    prv_play("fadeOut");
}

void PictureCommentScrollItem::onPinchEnd(wm::rillwork::PinchEvent*) {
    PAV_USER_EVENT("pinchEnd");
    emit itemActionRequest();
}

void PictureCommentScrollItem::onDoubleTap(wm::rillwork::DoubleTapEvent*) {
    PAV_USER_EVENT("doubleTap");
    emit itemActionRequest();
}

void PictureCommentScrollItem::onCommentListAtEndChanged(bool isAtEnd) {
    PAV_USER_EVENT("onAtEndChanged");
    if (m_commentListView && m_scrollState && !m_scrollState->isScrolling() && !isAtEnd)
        m_commentListView->scrollToPosition(wm::rillwork::ScrollPosition::End);
}

}  // namespace pavui
