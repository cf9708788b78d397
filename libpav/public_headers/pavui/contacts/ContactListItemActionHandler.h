// The long-press menu of a contact row or grid cell: view profile, start a video or voice chat
// (while video chat is on and the platform offers it for the contact), invite to groups, move to
// another category, open the device contact, delete, select more. Built once per control.
#ifndef PAVUI_CONTACTLISTITEMACTIONHANDLER_H
#define PAVUI_CONTACTLISTITEMACTIONHANDLER_H

#include "pav/Contact.h"
#include "pavui/RowActionHandler.h"
#include "pavui/VideoChatManager.h"
#include "platform/rillwork/Events.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace wm::rillwork {
class Control;
class ContextMenuShowingEvent;
}  // namespace wm::rillwork

namespace pavui {

class ContactListPage;

class ContactListItemActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    ContactListItemActionHandler(wm::rillwork::Control* item, ContactListPage* page);
    ~ContactListItemActionHandler() override;

    void setData(const QVariant& contact);

public slots:
    void handleChangeCategory();
    void handleDeleteContact();
    void handleEnableMultiSelectMode();
    void handleInviteToGroup();
    void handleOpenContactCard();
    void handleStartVideoChat();
    void handleViewProfileClicked();
    void onGroupsSelected(QStringList selectedGroups);
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type type) override;

private:
    void writeTitles() override;
    void updateVideoChatAction();
    void prv_removeVideoChatAction();

    wm::rillwork::Control* m_item;
    pav::Contact m_contact;
    QSharedPointer<iface::ObservableMonitor> m_videoChatMonitor;
    QVariant m_contactState;
    ContactListPage* m_page;
    // The contact's availability, held while the video-chat monitor reads it.
    VideoChatManager::Availability::Handle m_availability;
};

}  // namespace pavui

#endif
