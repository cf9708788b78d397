// A comment row of a shared list's comments page: the message, its writer's name and picture,
// and its time.
#ifndef PAVUI_LISTCOMMENTLISTITEM_H
#define PAVUI_LISTCOMMENTLISTITEM_H

#include "pavui/ComputedListItemManager.h"
#include "pavui/GroupAvatarLoader.h"

namespace pavui {

// The page passes none.
struct GroupListCommentsPageCallbacks {};

class ListCommentListItem : public ComputedListItem<GroupListCommentsPageCallbacks> {
public:
    ListCommentListItem();

protected:
    void updateContent() override;

private:
    GroupAvatarLoader m_avatarLoader;
};

}  // namespace pavui

#endif
