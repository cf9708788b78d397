#include "pavui/app/ApplicationSceneCover.h"

#include "iface/RunUntilTrue.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pavui/AllServices.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/GroupRecentUpdateUtil.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/contacts/updatesFilters.h"
#include "pavui/groupTimelineFeed.h"
#include "pavui/userUpdateText.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QLocale>

namespace pavui {

namespace {

bool prv_isContactUpdate(const UpdatesElement& element) {
    return element.kind == recentUpdateKind() || element.kind == tpaUpdateKind();
}

}  // namespace

ApplicationSceneCover::ApplicationSceneCover(QSharedPointer<AllServices> services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    // The window flags follow the application from now on.
    m_services->uiServices()->applicationStateMonitor();
    m_rotateTimer.setSingleShot(true);
    connect(&m_rotateTimer, &QTimer::timeout, this, &ApplicationSceneCover::setSceneCover);
    if (auto* application = wm::rillwork::Application::instance()) {
        connect(application, &wm::rillwork::Application::thumbnail, this, &ApplicationSceneCover::onThumbnail);
        connect(application, &wm::rillwork::Application::fullscreen, this, &ApplicationSceneCover::onFullscreen);
    }
}

ApplicationSceneCover::~ApplicationSceneCover() = default;

void ApplicationSceneCover::prv_buildList() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    // The cover shows contact, application and group updates: no channel posts.
    m_feed = std::make_unique<RecentUpdatesFeed>(
        iface::ObservableList<pav::RecentUpdate>(pav->recentUpdateManager()->recentUpdates().data()),
        recentUpdateVisibility(pav), allGroupUpdates(m_services->groupManager()),
        iface::ObservableList<pav::ChannelPost>());
    m_updates = m_feed->sorted();
    connect(m_updates.data(), &iface::ObservableListBase::itemAdded, this, &ApplicationSceneCover::updateAddedMonitor);
    m_listBuilt = true;
}

void ApplicationSceneCover::onThumbnail() {
    PAV_LOG(pav::LogFilter::Info) << "ApplicationSceneCover::onThumbnail";
    if (!m_thumbnailed) {
        m_thumbnailed = true;
        if (!m_listBuilt) prv_buildList();
        new iface::RunUntilTrue([this] { return isUpdatesListPopulated(); }, this,
                                QStringLiteral("ApplicationSceneCover::isUpdatesListPopulated"));
    } else if (!m_rotateTimer.isActive()) {
        setSceneCover();
    }
}

void ApplicationSceneCover::onFullscreen() {
    PAV_LOG(pav::LogFilter::Info) << "ApplicationSceneCover::onFullscreen";
    m_thumbnailed = false;
    m_rotateTimer.stop();
}

void ApplicationSceneCover::updateAddedMonitor(int) { m_index = -1; }

bool ApplicationSceneCover::isUpdatesListPopulated() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (!pav->globalsManager()->isSetupComplete()) return false;
    if (pav->recentUpdateManager()->isLoading() || m_services->groupManager()->isLoading()) return false;
    if (m_updates.size() == 0) return false;
    const UpdatesElement newest = m_updates.at(0);
    if (prv_isContactUpdate(newest)) {
        if (pav->contactManager()->contactLoadState(newest.recentUpdate.userUri()) == 2) return false;
    } else if (newest.kind == groupUpdateKind()) {
        if (m_services->groupManager()->groupContactManager()->groupContactState(newest.groupUpdate.contactUri()) ==
            pav::GroupContactManager::Requested)
            return false;
    } else {
        return false;
    }
    setSceneCover();
    return true;
}

void ApplicationSceneCover::setSceneCover() {
    if (!m_thumbnailed || !m_services->uiServices()->applicationStateMonitor()->isVisible()) return;
    const int count = m_listBuilt ? m_updates.size() : 0;
    if (count == 1 && m_index == 1) {
        m_rotateTimer.start(rotateIntervalMs);
        return;
    }
    if (count > 0) {
        m_index = m_index < 0 || m_index + 1 >= count ? 0 : m_index + 1;
        const UpdatesElement element = m_updates.at(m_index);
        if (prv_isContactUpdate(element)) {
            const QSharedPointer<pav::AvatarManager> avatars = m_services->pavServices()->avatarManager();
            const QString user = element.recentUpdate.userUri();
            if (avatars->avatarState(user) == pav::AvatarManager::NoAvatar) {
                prv_show(element);
            } else {
                new iface::RunUntilTrue(
                    [this, avatars, user, element] {
                        const int state = avatars->avatarState(user);
                        if (state == pav::AvatarManager::NotLoaded) return false;
                        if (state == pav::AvatarManager::HasAvatar && avatars->isAvatarLoading(user)) return false;
                        prv_show(element);
                        return true;
                    },
                    this, QStringLiteral("ApplicationSceneCover::avatar"));
            }
        } else if (element.kind == groupUpdateKind()) {
            prv_show(element);
        }
    } else if (auto* application = wm::rillwork::Application::instance()) {
        auto* control =
            QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>("asset:///LiveCoverNoUpdate.qml");
        if (control) {
            control->setProperty("noUpdatesText", tr("There are no recent updates."));
            auto* cover = new wm::rillwork::SceneCover;
            cover->setContent(control);
            application->setCover(cover);
        }
    }
    m_rotateTimer.start(rotateIntervalMs);
}

void ApplicationSceneCover::prv_show(const UpdatesElement& element) {
    auto* application = wm::rillwork::Application::instance();
    if (!application) return;
    const bool group = element.kind == groupUpdateKind();
    auto* control = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        group ? QStringLiteral("asset:///LiveCoverGroupUpdate.qml")
              : QStringLiteral("asset:///LiveCoverPAVUpdate.qml"));
    if (!control) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    auto* background = control->findChild<wm::rillwork::ImageView*>(QStringLiteral("background"));
    if (group) {
        const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
        control->setProperty("contactNameText", groups->groupForUpdate(element.groupUpdate.updateId()).name());
        control->setProperty("activityText", GroupRecentUpdateUtil::updateText(element.groupUpdate, groups, false));
        GroupRecentUpdateUtil::updateImage(pav, element.groupUpdate, m_groupAvatarLoader, background);
    } else {
        const pav::RecentUpdate& update = element.recentUpdate;
        const pav::Contact contact = pav->contactManager()->contact(update.userUri());
        const QString name = contact.name();
        control->setProperty("contactNameText", name);
        const bool isSelf = pav->globalsManager()->isMe(update.userUri()) == 0;
        control->setProperty("activityText", userUpdateText(update, name, isSelf, true, contact.pins()));
        if (background) background->setImage(*pav->avatarManager()->getLiveCoverAvatar(update.userUri()));
    }
    control->setProperty("updateTimeText", coverTimeText(element.time()));
    auto* cover = new wm::rillwork::SceneCover;
    cover->setContent(control);
    application->setCover(cover);
}

QString ApplicationSceneCover::coverTimeText(qint64 seconds) {
    return coverTimeText(seconds, QDateTime::currentDateTime());
}

QString ApplicationSceneCover::coverTimeText(qint64 seconds, const QDateTime& now) {
    const QDateTime then = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    const qint64 ago = then.secsTo(now);
    const qint64 days = ago / 86400;
    if (days == 0) {
        const qint64 hours = ago / 3600;
        if (hours == 1) return tr("1 hour ago");
        if (hours >= 2 && hours <= 23) return tr("%1 hours ago").arg(hours);
        const qint64 minutes = (ago % 3600) / 60;
        if (minutes > 1) return tr("%1 minutes ago").arg(minutes);
        return tr("1 minute ago");
    }
    if (days >= 1 && days <= 6) return QLocale().toString(then.date(), QStringLiteral("dddd"));
    return QString();
}

}  // namespace pavui
