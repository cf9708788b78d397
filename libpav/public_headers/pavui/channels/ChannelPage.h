// The Channels tab: the user's own channels, then the followed ones, as a grid under the own-profile
// banner; a tap opens a channel (summary for the owner, else timeline), retries a failed creation
// or tells that a creation is pending (a toast that goes once the channel is made or failed, or
// another page covers the tab). It also reports every failure of the channel requests as a
// toast, from construction on. The content is built at the first activation. UI thread only.
#ifndef PAVUI_CHANNELPAGE_H
#define PAVUI_CHANNELPAGE_H

#include "pav/ChannelManager.h"
#include "pav/ChannelOwnerProfileError.h"
#include "pav/ChannelPostCommentError.h"
#include "pav/ChannelSubscriptionError.h"
#include "pav/ChannelUnsubscribeError.h"
#include "pavui/NavigationTab.h"
#include "pavui/ProfileBanner.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>

namespace pav {
class Channel;
}
namespace wm::rillwork {
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class ProfileBanner;
struct NavigationCallbacks;

class ChannelPage : public NavigationTab {
    Q_OBJECT
public:
    static constexpr const char* st_tabImage = "asset:///images/MainScreen/NavigationBar/ic_pavchannels.png";

    ChannelPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                QSharedPointer<NavigationCallbacks> callbacks);
    ~ChannelPage() override;

    // Builds the content the first time; later, restarts the banner's animation.
    void activate();

    wm::rillwork::Page* page() const { return m_page; }
    wm::rillwork::ListView* listView() const { return m_listView; }
    ProfileBanner* profileBanner() const { return m_profileBanner; }

signals:
    void profileBannerTapped(SpNavigationContext navigationContext);

private slots:
    void handleProfileBannerTapped();
    void handleTopPageVisibilityChanged(bool visible);
    void handleTriggered(QVariantList indexPath);
    void handleDiscoverChannelsAction();
    void handleCreateChannelAction();
    void handleEditChannelOwnerAction();
    void onChannelUriChanged(QString text);
    // Follows the channel whose PIN the empty tab's field holds.
    void onJoinChannel();
    void onSubscribeChannelError(pav::ChannelSubscriptionError error);
    void onUnsubscribeChannelError(pav::ChannelUnsubscribeError error);
    void onChannelPostCommentError(pav::ChannelPostCommentError error);
    void reportOwnerProfileErrors(pav::ChannelOwnerProfileError error);
    void handleChannelDeletePostError();
    void showUnsubscribedChannelToast(QString channelUri);

private:
    void prv_updateEmptyState();
    // Keeps the names of the channels listed, and takes a toast about a channel being created away
    // once a channel being created is made or failed.
    void prv_followChannels();
    // Takes away what a toast says about a channel being created.
    void prv_withdrawCreationToasts();
    void prv_open(const pav::Channel& channel);
    void prv_toast(const QString& text, int position = 2);

    QSharedPointer<NavigationCallbacks> m_callbacks;
    QPointer<wm::rillwork::Page> m_page;
    QPointer<wm::rillwork::ListView> m_listView;
    QPointer<ProfileBanner> m_profileBanner;
    // The channels listed.
    pav::ChannelManager::Channels m_channels;
    // The names of the channels listed, kept so that a channel left can still be named.
    QHash<QString, QString> m_names;
    // The channels listed as being created.
    QSet<QString> m_pending;
};

}  // namespace pavui

#endif
