// A comment row of the group picture viewer: the message, its writer's name and picture, its time,
// and a context menu that copies the message.
#ifndef PAVUI_COMMENTLISTITEM_H
#define PAVUI_COMMENTLISTITEM_H

#include "pavui/ComputedListItemManager.h"
#include "pavui/GroupAvatarLoader.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QPointer>

namespace wm::rillwork {
class Container;
class Label;
}  // namespace wm::rillwork

namespace pavui {

// The viewer passes none.
struct PictureCommentScrollItemCallbacks {};

class CommentListItem : public ComputedListItem<PictureCommentScrollItemCallbacks> {
    Q_OBJECT
public:
    CommentListItem();

public slots:
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state);
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event);
    void onCopyMessageClicked();

protected:
    void updateContent() override;

private:
    GroupAvatarLoader m_avatarLoader;
    QPointer<wm::rillwork::Container> m_messageContainer;
    QPointer<wm::rillwork::Label> m_message;
    QPointer<wm::rillwork::Container> m_messageHighlight;
};

}  // namespace pavui

#endif
