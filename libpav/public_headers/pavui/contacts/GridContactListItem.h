// Draws a contact into a grid cell: name, busy icon, avatar, and the splat while the newest message
// of the one-to-one chat is unread; avatar and splat follow their data by themselves.
#ifndef PAVUI_GRIDCONTACTLISTITEM_H
#define PAVUI_GRIDCONTACTLISTITEM_H

#include "pav/ConversationManager.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pav {
class AvatarManager;
}

namespace pavui {

class HighlightingGridListItem;

class GridContactListItem : public RowRenderer {
    Q_OBJECT
public:
    GridContactListItem(HighlightingGridListItem* cell, QSharedPointer<pav::ConversationManager> conversations,
                        QSharedPointer<pav::AvatarManager> avatars);

    void setData(const QVariant& element);

private:
    void updateAvatar();
    void updateSplat();

    HighlightingGridListItem* m_cell;
    QString m_contactUri;
    iface::ObservableMonitor* m_avatarMonitor;
    iface::ObservableMonitor* m_splatMonitor;
    QSharedPointer<pav::ConversationManager> m_conversationManager;
    QSharedPointer<pav::AvatarManager> m_avatarManager;
    // Held while shown, so that its changes reach the splat.
    pav::ConversationManager::Messages m_messages;
};

}  // namespace pavui

#endif
