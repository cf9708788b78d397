// The contacts tab: the user's profile banner over a searchable contact list, with a drop-down that
// shows all contacts by category, recent updates, recently added, available, video-chat contacts or
// one category. Starts chats, multi-person chats, broadcasts and invitations, and manages
// categories and the contacts in them. Built on the tab's first activation. UI thread only.
#ifndef PAVUI_CONTACTSPAGE_H
#define PAVUI_CONTACTSPAGE_H

#include "iface/ObservableListImpl.h"
#include "pav/Category.h"
#include "pav/RecentUpdate.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationTab.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ViewProfileParams.h"
#include "pavui/contactPickerList.h"
#include "pavui/contacts/ContactListPage.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class DataModel;
class DropDown;
class ListView;
class Option;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class CreateCategoryDialog;
class LazyDataModel;
class ProfileBanner;

class ContactsPage : public NavigationTab, public ContactListPage {
    Q_OBJECT
public:
    // Opens profiles, chats and the broadcast sheet through the callbacks.
    ContactsPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                 NavigationCallbacks callbacks);
    ~ContactsPage() override;

    // Builds everything on the first call; later calls only resume the page.
    void activate();
    void deactivate();

    // ContactListPage
    QSharedPointer<AllServices> services() const override { return m_services; }
    SpActivityContext activityContext() const override { return m_activityContext; }
    SpNavigationContext navigationContext() const override { return m_navigationContext; }
    wm::rillwork::ListView* contactListView() const override;
    void openProfile(SpNavigationContext navigationContext, const ViewProfileParams& params) override;
    void openGroupPicker(const QString& contactPin, const ReceiverSlot<QStringList>& onSelected) override;

    // Null until the first activation.
    wm::rillwork::Page* page() const;
    ProfileBanner* profileBanner() const;
    // The model behind the list for the selected filter; null before the first view.
    wm::rillwork::DataModel* currentDataModel() const;
    // Open while the invitation composer is.
    QSharedPointer<wm::rillwork::Sheet> composeInvite() const { return m_composeInvite; }
    // Held while a category creation is in progress.
    QSharedPointer<CreateCategoryDialog> createCategoryDialog() const { return m_createCategoryDialog; }
    // The contacts marked in the list's multi-select mode, headers left out.
    QStringList selectedContactUris() const;
    int selectedCategoryId() const;

signals:
    void profileBannerTapped(SpNavigationContext navigationContext);

public slots:
    void handleBroadcastActionClicked();
    void handleBroadcastMultiContacts();
    void handleChangeMultiContactCategories();
    void contactLayoutChanged();
    void handleContactTriggered(QVariantList indexPath);
    void handleContactsToMoveSelected(QStringList uris);
    void handleContactsToMoveToNewCategorySelected(QStringList uris);
    void handleCreateCategoryClicked();
    void handleCreateCategoryDialogClosed();
    void handleDeleteCategory();
    void handleUndoDeleteCategory(wm::system::SystemUiResult::Type result);
    void handleDeleteMultiContacts();
    void handleFilterContactsChanged(int index);
    void handleInviteActionClicked();
    void handleInviteSheetClosed();
    void handleMoveContactsToCategory();
    void handleMultiChatContactsSelected(QStringList uris);
    void handleMultipersonChatClicked();
    void handleStartChatClicked();
    void handleStartChatContactSelected(QString uri);
    void handleRenameCategory();
    void handleStartMultiChatWithContacts();
    Q_INVOKABLE bool filterUpdates(pav::RecentUpdate update);
    Q_INVOKABLE bool filterRecentlyAddedUpdates(pav::RecentUpdate update);
    Q_INVOKABLE bool filterRecentlyUpdates(pav::RecentUpdate update);
    void handleProfileBannerTapped();
    void handleSearchKeywordChanged(QString text);
    void handleTopPageVisibilityChanged(bool visible);

private:
    using Categories = iface::ObservableList<pav::Category, iface::ObservableListImpl<pav::Category>>;

    void prv_updateTitles();
    // The choosing's count on its status line; its actions only with a contact chosen.
    void prv_updateChoosing();
    // Ends choosing with nothing chosen.
    void prv_endChoosing();
    void prv_rowsChanged();
    // Once the list made its rows anew: prv_keepChoosing.
    void prv_keepChoosingLater();
    void prv_keepChoosing();
    // Follows the list's choice of a row into m_chosen; the empty path is every row.
    void prv_noteSelection(const QVariantList& indexPath, bool selected);
    // The contacts the list shows chosen, in its order.
    QStringList prv_listedChoice() const;
    // Chooses again the rows of the contacts still chosen (rows made anew are chosen by none);
    // contacts the view no longer shows are chosen no longer.
    void prv_restoreChoice();
    void prv_refreshCategoryOptions();
    // The category view's actions on the bar, or back into the content.
    void prv_showCategoryActions(int categoryId, bool empty, bool canDelete);
    void prv_hideCategoryActions(bool all);
    // The one-to-one (or multi-person) conversation's pane, pushed.
    void prv_openConversation(const QString& conversationUri);
    void prv_openBroadcastMessage(const QStringList& uris);
    void prv_openContactChat(const QString& contactUri);
    void prv_setView(wm::rillwork::DataModel* model);
    // Why the list of the view shows no contact, on the page while it shows none.
    void prv_updateEmptyText();
    wm::rillwork::DropDown* prv_dropDown() const;
    QObject* prv_child(const char* name) const;
    pav::Category prv_selectedCategory() const;

    NavigationCallbacks m_callbacks;
    QPointer<wm::rillwork::DataModel> m_currentDataModel;
    Categories m_categories;
    QPointer<wm::rillwork::Page> m_page;
    QPointer<wm::rillwork::ListView> m_listView;
    QSharedPointer<wm::rillwork::Sheet> m_composeInvite;
    QSharedPointer<CreateCategoryDialog> m_createCategoryDialog;
    QString m_lastDeletedCategoryName;
    QScopedPointer<LazyDataModel> m_lazyDataModel;
    ContactSearchKey m_searchKey;
    ContactSearchAlgorithm m_searchAlgorithm;
    QPointer<wm::rillwork::Option> m_videoChatOption;
    int m_fixedOptionCount = 4;
    // The contacts chosen, by URI, in the order chosen: the choice outlives the rows that showed it.
    QStringList m_chosen;
    bool m_restoringChoice = false;
    // Whether a recount after a change of the rows is on its way.
    bool m_recountDue = false;
    QPointer<ProfileBanner> m_profileBanner;
    iface::ObservableMonitor* m_layoutMonitor = nullptr;
    iface::ObservableMonitor* m_categoryOptionsMonitor = nullptr;
};

}  // namespace pavui

#endif
