// A contact row of the stacked contact list: name, busy icon, avatar, and the contact's status line,
// or, while the newest message of the one-to-one chat is an unread incoming one, that message's
// summary and time under a bold name.
#ifndef PAVUI_CONTACTLASTMESSAGERENDERER_H
#define PAVUI_CONTACTLASTMESSAGERENDERER_H

#include "pav/Contact.h"
#include "pav/ConversationManager.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class HighlightingListItem;

class ContactLastMessageRenderer : public RowRenderer {
    Q_OBJECT
public:
    ContactLastMessageRenderer(HighlightingListItem* item, QSharedPointer<AllServices> services);

    void setData(const QVariant& contact);

private:
    void updateAvatar();
    void updateLastMessage();

    HighlightingListItem* m_item;
    pav::Contact m_contact;
    iface::ObservableMonitor* m_avatarMonitor;
    iface::ObservableMonitor* m_lastMessageMonitor;
    QSharedPointer<AllServices> m_services;
    // Held while shown, so that its changes reach the row.
    pav::ConversationManager::Messages m_messages;
};

}  // namespace pavui

#endif
