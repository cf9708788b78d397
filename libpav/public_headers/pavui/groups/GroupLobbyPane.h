// The home page of one group: its banner and four live tiles (chats, pictures, lists, events),
// each opening the matching page, and the group's actions: start a chat, add a picture, a list or
// an event, the profile, the settings, invite (for administrators, or anyone when the group
// allows it) and leave or, for an administrator, delete.
#ifndef PAVUI_GROUPLOBBYPANE_H
#define PAVUI_GROUPLOBBYPANE_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupConversation.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupEvent.h"
#include "pav/GroupList.h"
#include "pav/GroupListItem.h"
#include "pav/GroupMember.h"
#include "pav/GroupPicture.h"
#include "pavui/GroupAvatarLoader.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupActivity.h"
#include "pavui/groups/GroupLobbyCallbacks.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <functional>

namespace wm::rillwork {
class Control;
class Page;
class TapEvent;
}  // namespace wm::rillwork
namespace wm::rillwork::pickers {
class FilePicker;
}

namespace pavui {

class AllServices;
class ConfirmGroupDeleteDialog;
class GroupAddListSheet;
class GroupAddNewChatSheet;
class GroupPictureShareInfoSheet;

class GroupLobbyPane : public GroupActivity {
    Q_OBJECT
public:
    // Seconds since 1970.
    using Clock = std::function<qint64()>;

    GroupLobbyPane(const PageContext& context, QString groupUri, QSharedPointer<GroupLobbyCallbacks> callbacks);
    ~GroupLobbyPane() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString title() const override { return m_groupName; }

    // The events tile's time; the system clock when empty. Re-evaluates the tile.
    void setClock(Clock clock);
    // The events tile timer's interval in milliseconds, -1 when it does not run.
    int eventTimerInterval() const { return m_eventTimer.isActive() ? m_eventTimer.interval() : -1; }
    // The event the tile shows, or a default record.
    const pav::GroupEvent& shownEvent() const { return m_shownEvent; }
    wm::rillwork::Control* tile(const char* name) const;
    // The group's invitation composer while it is open.
    QObject* inviteSheet() const { return m_inviteSheet.data(); }
    ConfirmGroupDeleteDialog* leaveDialog() const { return m_leaveDialog.data(); }
    GroupAddNewChatSheet* chatSheet() const { return m_chatSheet.data(); }
    GroupAddListSheet* listSheet() const { return m_listSheet.data(); }

    // The shown event among the events at that time, and the delay to the next start that falls
    // before the shown one ends (-1 for none), in seconds.
    static pav::GroupEvent shownEventAt(const QList<pav::GroupEvent>& events, qint64 now, qint64* nextDelay);
    // A delay in milliseconds that a single-shot timer can take.
    static int timerInterval(qint64 delaySeconds);

    void onGroupLeft();

public slots:
    void updateChatTile();
    void openChatList();
    void openPictures(wm::rillwork::TapEvent* event = nullptr);
    void openLists(wm::rillwork::TapEvent* event = nullptr);
    void openCalendar(wm::rillwork::TapEvent* event = nullptr);
    void inviteMember();
    void leaveGroup();
    void addChat();
    void addPicture();
    void addList();
    void addEvent();
    void viewGroupProfile();
    void openGroupSettings();
    void updateEventTileTimerExpired();
    void onGroupDeleted(bool groupDelete);
    void onPictureInfoClosed();
    void proceedToGroupConversationPane(QList<QString> uris);
    void showAddPictureScreen(QStringList picturePath);
    void loadTiles();
    void leaveGroupDialogClosed();
    void onInviteClosed();
    void onAddChatClosed();

protected:
    void handleGroupDeleted() override;

private:
    template <class T = wm::rillwork::Control>
    T* prv_in(wm::rillwork::Control* tile, const char* name) const;
    void prv_updateInviteAction();
    void prv_setChatTileAvatar(const QString& senderUri);
    void prv_updatePictureTile();
    void prv_updateListTile();
    void prv_updateEventTile();
    void prv_pushConversation(const QString& conversationUri);
    pav::Group prv_group() const;

    QSharedPointer<AllServices> m_services;
    iface::ObservableList<pav::GroupPicture> m_pictures;
    iface::ObservableList<pav::GroupList> m_lists;
    QMap<QString, iface::ObservableList<pav::GroupListItem>> m_itemCache;
    iface::ObservableList<pav::GroupConversation> m_chats;
    iface::ObservableList<pav::GroupEvent> m_events;
    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<QObject> m_inviteSheet;
    QSharedPointer<ConfirmGroupDeleteDialog> m_leaveDialog;
    QString m_groupName;
    QSharedPointer<GroupPictureShareInfoSheet> m_pictureSheet;
    QSharedPointer<GroupAddNewChatSheet> m_chatSheet;
    int m_maxMembers = 0;
    iface::ObservableList<pav::GroupMember> m_members;
    QPointer<wm::rillwork::Control> m_chatTile;
    QPointer<wm::rillwork::Control> m_listTile;
    QPointer<wm::rillwork::Control> m_pictureTile;
    QPointer<wm::rillwork::Control> m_eventTile;
    QPointer<wm::rillwork::pickers::FilePicker> m_filePicker;
    QSharedPointer<GroupLobbyCallbacks> m_callbacks;
    QSharedPointer<GroupAddListSheet> m_listSheet;
    QTimer m_eventTimer;
    GroupAvatarLoader m_avatarLoader;
    QString m_lastAvatarUri;
    bool m_closing = false;
    Clock m_clock;
    pav::GroupEvent m_shownEvent;
    QPointer<QObject> m_inviteAction;
    // The chats' message lists while the pane reads them.
    QMap<QString, pav::GroupConversationManager::MessageList::Handle> m_heldMessages;
};

}  // namespace pavui

#endif
