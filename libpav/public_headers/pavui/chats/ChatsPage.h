// The chats tab: the user's profile banner over one list of every chat (one-to-one, multi-person,
// channel and group chats), newest first, with a drop-down that narrows it to one kind or to the
// one-to-one chats of a contact category. A tap opens the chat on the tab's stack. The content is
// built on the tab's first activation. UI thread only.
#ifndef PAVUI_CHATSPAGE_H
#define PAVUI_CHATSPAGE_H

#include "pav/Category.h"
#include "pavui/ChatListItemCallbacks.h"
#include "pavui/NavigationTab.h"
#include "pavui/ProfileBanner.h"
#include "pavui/chats/chatsList.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>

#include <memory>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class DataModel;
class DropDown;
class ListItemTypeMapper;
class ListScrollStateHandler;
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class CategoryUtil;
class ChatListItemContext;
class ChatsPageLayout;
class ChatsReadinessGate;
class ProfileBanner;

class ChatsPage : public NavigationTab {
    Q_OBJECT
public:
    ChatsPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
              QSharedPointer<ChatListItemCallbacks> callbacks);
    ~ChatsPage() override;

    // Builds everything on the first call; later calls only resume the page. Invokable, so that the
    // main screen reaches them through the meta-object.
    Q_INVOKABLE void activate();
    Q_INVOKABLE void deactivate();

    QSharedPointer<ChatListItemContext> itemContext() const { return m_itemContext; }
    // Null until the first activation.
    wm::rillwork::Page* page() const { return m_page; }
    ChatsPageLayout* layout() const { return m_layout; }
    ProfileBanner* profileBanner() const { return m_profileBanner; }
    wm::rillwork::ListView* listView() const;
    // Every listed chat, newest first, and what the list shows under the drop-down's choice.
    ChatsPageElements allChats() const { return m_chats.allChats; }
    ChatsPageElements displayedChats() const { return m_displayedChats; }
    // Both sources were loaded at the same time once.
    bool listsLoaded() const;

signals:
    void profileBannerTapped(SpNavigationContext navContext);

public slots:
    void onAtBeginningChanged(bool atBeginning);
    void chatSelected(QVariantList indexPath);
    void handleFilterChatList(int selectedIndex);
    void handleProfileBannerTapped();
    void handleTopPageVisibilityChanged(bool visible);

private:
    void prv_attachDataModel();
    void prv_applyCategoryFilter(int categoryId);
    void prv_updateDropDownVisibility();
    void prv_updateCategoryOptions();
    void prv_updateTitle();
    // Says so under the drop-down when its choice leaves no chat of those there are.
    void prv_updateNoMatch();
    wm::rillwork::DropDown* prv_dropDown() const;

    QSharedPointer<ChatListItemContext> m_itemContext;
    pav::GroupConversationManager::Conversations m_groupConversations;
    QSharedPointer<ChatsReadinessGate> m_gate;
    MergedChats m_chats;
    iface::ObservableList<pav::Category, iface::ObservableListImpl<pav::Category>> m_categories;
    ChatsPageElements m_displayedChats;
    QSharedPointer<iface::ObservableMonitor> m_categoryFilter;
    QSharedPointer<iface::ObservableMonitor> m_noMatch;
    std::shared_ptr<CategoryUtil> m_categoryUtil;
    QPointer<wm::rillwork::Page> m_page;
    wm::rillwork::ListScrollStateHandler* m_scrollStateHandler = nullptr;
    ChatsPageLayout* m_layout = nullptr;
    QPointer<ProfileBanner> m_profileBanner;
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> m_typeMapper;
    QPointer<wm::rillwork::DataModel> m_dataModel;
};

}  // namespace pavui

#endif
