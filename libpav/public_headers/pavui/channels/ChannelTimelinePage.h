// One channel as its readers see it: banner, name and description, the posts, the state of a channel
// still being created or whose creation failed, and the user's pending posts to it. The page marks
// the channel read while it has a new post, a post read when it becomes the first visible row or is
// opened, and tells a reader further down the list once that a new post arrived. UI thread only.
#ifndef PAVUI_CHANNELTIMELINEPAGE_H
#define PAVUI_CHANNELTIMELINEPAGE_H

#include "iface/ObservableListImpl.h"
#include "pav/ChannelManager.h"
#include "pav/PendingChannelPost.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "pavui/channels/ChannelPostElement.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <memory>

namespace wm::rillwork {
class ActionItem;
class ListItemTypeMapper;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
struct NavigationCallbacks;

class ChannelTimelinePage : public Activity {
    Q_OBJECT
public:
    ChannelTimelinePage(const QString& channelUri, const PageContext& context,
                        QSharedPointer<NavigationCallbacks> callbacks);
    ~ChannelTimelinePage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString channelUri() const { return m_channelUri; }
    wm::rillwork::ListView* listView() const { return m_listView; }
    wm::rillwork::ListScrollStateHandler* scrollState() const { return m_scrollState; }
    // The channel's invitation composer while it is open.
    QObject* inviteSheet() const { return m_inviteSheet.data(); }
    wm::system::SystemDialog* leaveDialog() const { return m_leaveDialog; }

    // The message shown for a failed creation's error name; empty for a name it does not know.
    static QString creationErrorMessage(const QString& error);

public slots:
    void handleTriggered(QVariantList indexPath);
    void onFinished(wm::system::SystemUiResult::Type result);
    void onComposeUpdate();
    void onDeleteChannel();
    void onViewProfile();
    void onRetryClicked();
    void onCancelPendingPostClicked();
    void onInviteToChannel();
    void onStartChat();
    void onInviteClosed();
    void handlePendingPostClicked();
    void handleFirstVisibleItemChanged(QVariantList indexPath);
    void onAtBeginningChanged(bool atBeginning);

private:
    QSharedPointer<pav::ChannelManager> prv_channels() const;
    pav::Channel prv_channel() const;
    bool prv_isOwner() const;
    QList<pav::PendingChannelPost> prv_pendingPosts() const;
    ChannelPostElement prv_elementAt(const QVariantList& indexPath) const;
    // The post at the row, or an empty post for a row the list does not hold.
    pav::ChannelPost prv_postAt(const QVariantList& indexPath) const;
    void prv_markRead(const pav::ChannelPost& post);
    void prv_toast(const QString& text);
    void prv_setUpList();
    bool prv_actionStep();
    void prv_refreshStep();
    void prv_newPostStep();
    bool prv_newPostToastStep();
    wm::rillwork::ActionItem* prv_addAction(const char* name, const char* image, void (ChannelTimelinePage::*slot)());

    QString m_channelUri;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<NavigationCallbacks> m_callbacks;
    iface::ObservableList<pav::PendingChannelPost> m_pendingPosts;
    iface::ObservableList<pav::ChannelPost> m_posts;
    iface::ObservableList<ChannelPostElement> m_postElements;
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> m_typeMapper;
    QPointer<wm::rillwork::ListScrollStateHandler> m_scrollState;
    QPointer<wm::rillwork::ListView> m_listView;
    QPointer<wm::rillwork::ActionItem> m_composeUpdateAction;
    QPointer<wm::rillwork::ActionItem> m_editChannelAction;
    QPointer<wm::rillwork::ActionItem> m_startChatAction;
    bool m_lastHasNewPost = true;
    bool m_toastWaiting = false;
    QSharedPointer<QObject> m_inviteSheet;
    wm::system::SystemDialog* m_leaveDialog = nullptr;
};

}  // namespace pavui

#endif
