// The owner's view of a channel: its banner and three live tiles (the latest post with the number
// of posts, the chats, the last day's statistics). From here the owner opens the timeline, the
// statistics and settings pages, invites contacts and deletes a channel whose creation failed.
// UI thread only.
#ifndef PAVUI_CHANNELSUMMARYPAGE_H
#define PAVUI_CHANNELSUMMARYPAGE_H

#include "pav/ChannelManager.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Container;
}

namespace pavui {

class AllServices;
struct NavigationCallbacks;

class ChannelSummaryPage : public Activity {
    Q_OBJECT
public:
    ChannelSummaryPage(const QString& channelUri, const PageContext& context,
                       QSharedPointer<NavigationCallbacks> callbacks);
    ~ChannelSummaryPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    // The channel's invitation composer while it is open.
    QObject* inviteSheet() const { return m_inviteSheet.data(); }
    QHash<QString, int> lastStatistics() const { return m_statistics; }
    // The cookie of the page's statistics request: answers to other requests are not the page's.
    QString statisticsCookie() const { return m_channelUri; }

private slots:
    void openTimelinePage();
    void openChatListPage();
    void showChannelSettings();
    void deleteChannel();
    void invitePavContact();
    void onInviteClosed();
    void openStatsPage();
    void updateStatsValues(QString cookie, QHash<QString, int> statistics);

private:
    QSharedPointer<pav::ChannelManager> prv_channels() const;
    pav::ChannelPost prv_latestPost() const;
    void prv_lastPostStep();
    void prv_pictureStep();
    void prv_titleStep();
    void prv_requestStatistics();

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<NavigationCallbacks> m_callbacks;
    QSharedPointer<QObject> m_inviteSheet;
    QPointer<wm::rillwork::Container> m_timelineTile;
    QPointer<wm::rillwork::Container> m_chatTile;
    QPointer<wm::rillwork::Container> m_statsTile;
    // Delete (Unsubscribe for a follower): the page's while it offers it, else this page's to delete.
    QPointer<wm::rillwork::AbstractActionItem> m_removeAction;
    QString m_channelUri;
    iface::ObservableList<pav::ChannelPost> m_posts;
    iface::ObservableMonitor* m_pictureMonitor = nullptr;
    QHash<QString, int> m_statistics;
    // The post count the timeline tile shows; -1 before the first.
    int m_shownPosts = -1;
};

}  // namespace pavui

#endif
