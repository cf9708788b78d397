// The UI's router: from the start-up mode and each invocation it picks the scene (the main screen,
// a card, the setup-incomplete page), runs invocation cards and tells the platform when a card is
// ready and done, and owns the navigation operations handed to pages as callbacks.
#ifndef PAVUI_INVOCATIONROUTER_H
#define PAVUI_INVOCATIONROUTER_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PictureCommentPageParams.h"
#include "pavui/ViewProfileParams.h"
#include "pavui/app/MainScreen.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

#include <functional>

namespace wm::rillwork {
class Application;
class NavigationPane;
}  // namespace wm::rillwork

namespace pavui {

class Activity;
class AllServices;
class ChatListItemContext;
class NavigationTab;
class ProfileBannerForGroup;
class SetupManager;

class InvocationRouter : public QObject {
    Q_OBJECT
public:
    // The application whose scene is set; the invocation manager is made here.
    explicit InvocationRouter(wm::rillwork::Application* application, QObject* parent = nullptr);
    ~InvocationRouter() override;

    // Stores the bundle, listens to invocations and acts on the start-up mode: the main screen for
    // a launch or an application invocation (true), nothing for a card (true), false for a viewer
    // or an unknown mode.
    bool start(QSharedPointer<AllServices> services);

    QSharedPointer<AllServices> services() const { return m_services; }
    SpActivityContext activityContext() const { return m_activityContext; }
    wm::system::InvokeManager* invokeManager() const { return m_invokeManager; }
    // The main screen once made; null for a card process.
    MainScreen* mainScreen() const { return m_mainScreen; }
    SetupManager* setupWatcher() const { return m_setupWatcher.data(); }
    int readyCount() const { return m_readyCount; }

    // The application's own card targets.
    static const char* const st_previewerTarget;
    static const char* const st_pickerTarget;
    static const char* const st_composerTarget;

    MainScreen* createMainScreen();
    // The pane of invocation cards, made on first use and kept.
    wm::rillwork::NavigationPane* navigationPane();
    void sendCardDone(const QString& reason);
    void handleNfcInvitation(const wm::system::InvokeRequest& request);

    // Tab factories.
    NavigationTab* createChatsPage(SpActivityContext activityContext);
    NavigationTab* createContactsPage(SpActivityContext activityContext);
    NavigationTab* createGroupsTabPage(SpActivityContext activityContext);
    NavigationTab* createRecentUpdatesPage(SpActivityContext activityContext);
    NavigationTab* createInvitationsPage(SpActivityContext activityContext);
    NavigationTab* createChannelsPage(SpActivityContext activityContext);

    // Navigation operations.
    void viewProfile(SpNavigationContext navigationContext, const ViewProfileParams& params);
    void openPictureComments(SpNavigationContext navigationContext, PictureCommentPageParams params, bool flag);
    void openPictureComments(SpNavigationContext navigationContext, const PictureCommentPageParams& params);
    ProfileBannerForGroup* createGroupProfileBanner(SpNavigationContext navigationContext, const QString& groupUri);
    void openCreateGroupSheet(SpNavigationContext navigationContext);
    void openGroupPictures(SpNavigationContext navigationContext, const QString& groupUri);
    void openGroupLobby(SpNavigationContext navigationContext, const QString& groupUri);
    void openGroupProfile(SpNavigationContext navigationContext, const QString& groupUri);
    void openChannelProfile(SpNavigationContext navigationContext, const ViewProfileParams& params);
    void openChannel(SpNavigationContext navigationContext, const QString& channelId);
    ChatListItemContext* createChatListItemContext(SpNavigationContext navigationContext);

public slots:
    void invoked(const wm::system::InvokeRequest& request);
    void handleCardPooled(const wm::system::CardDoneMessage& message);
    void onUIloaded();
    void handleProfileBannerTapped(SpNavigationContext navigationContext);

private:
    SpNavigationContext prv_startCard();
    // Back to the state before the card: no scene in a card process, else the main screen.
    void prv_endCard();
    void prv_startPreviewerCard(const SpNavigationContext& navigationContext, const wm::system::InvokeRequest& request);
    void prv_startPictureCard(const SpNavigationContext& navigationContext, const wm::system::InvokeRequest& request);
    void prv_startComposerCard(const SpNavigationContext& navigationContext, const wm::system::InvokeRequest& request);
    // The tab's profileBannerTapped opens the profile editor.
    template <class Tab>
    void prv_connectBanner(Tab* page);
    void prv_push(const SpNavigationContext& navigationContext, Activity* activity);
    // Every page opener pages hand on, bound to this router.
    NavigationCallbacks prv_navigationCallbacks();

    QPointer<wm::rillwork::Application> m_application;
    wm::system::InvokeManager* m_invokeManager;
    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
    int m_readyCount = 0;
    QSharedPointer<SetupManager> m_setupWatcher;
    QPointer<wm::rillwork::NavigationPane> m_cardPane;
    QPointer<MainScreen> m_mainScreen;
    QPointer<QObject> m_card;
};

}  // namespace pavui

#endif
