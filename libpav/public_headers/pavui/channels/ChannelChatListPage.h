// The owner's chats of one channel: the channel's banner, name, description and information, the
// chats in an "active" and an "Inactive" section by the age of their last message (three days),
// re-sorted when a chat crosses that age, and actions to view the channel, invite contacts to it
// and delete or leave it. UI thread only.
#ifndef PAVUI_CHANNELCHATLISTPAGE_H
#define PAVUI_CHANNELCHATLISTPAGE_H

#include "iface/ObservableListImpl.h"
#include "pav/Conversation.h"
#include "pavui/Activity.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace iface {
class Scheduler;
}
namespace wm::rillwork {
class Container;
class DataModel;
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class ChatAgeClock;
struct NavigationCallbacks;

class ChannelChatListPage : public Activity {
    Q_OBJECT
public:
    using Elements = iface::ObservableList<ChatsPageElement, iface::ObservableListImpl<ChatsPageElement>>;

    // The clock decides the chats' ages; without one, the wall clock and a timer.
    ChannelChatListPage(const QString& channelUri, const PageContext& context,
                        QSharedPointer<NavigationCallbacks> callbacks,
                        QSharedPointer<iface::Scheduler> clock = QSharedPointer<iface::Scheduler>());
    ~ChannelChatListPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString channelUri() const { return m_channelUri; }

    static ChatsPageElement makeElement(pav::Conversation conversation);

public slots:
    void handleChatListTriggered(QVariantList indexPath);
    void onDeleteChannel();
    void onViewProfile();
    void onInviteToChannel();
    void handleMultiChatContactsSelected(QStringList uris);

private:
    void prv_buildModel();
    void prv_update();
    template <class T = QObject>
    T* prv_child(const char* name) const;

    QString m_channelUri;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<NavigationCallbacks> m_callbacks;
    QPointer<wm::rillwork::Container> m_leadingVisualContainer;
    // Delete (Leave Channel for a follower): the page's while it offers it, else this page's to delete.
    QPointer<wm::rillwork::AbstractActionItem> m_removeAction;
    Elements m_elements;
    QPointer<wm::rillwork::DataModel> m_model;
    QSharedPointer<ChatAgeClock> m_clock;
};

}  // namespace pavui

#endif
