// A row of the group album: a section header, or a picture's thumbnail with its unseen and
// favourite marks, or (among the recently commented) with its number of comments.
#ifndef PAVUI_GROUPPICTURELISTITEM_H
#define PAVUI_GROUPPICTURELISTITEM_H

#include "pav/GroupPicturesManager.h"
#include "pavui/ComputedListItemManager.h"
#include "pavui/groups/GroupAlbumPicturesPaneCallbacks.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace pavui {

class GroupPictureListItem : public ComputedListItem<GroupAlbumPicturesPaneCallbacks> {
    // Its texts under its own name, where the translation keeps them (without it, tr() would look
    // under the base's).
    Q_DECLARE_TR_FUNCTIONS(pavui::GroupPictureListItem)
public:
    explicit GroupPictureListItem(const QString& type);

protected:
    void updateContent() override;

private:
    template <class T>
    T* prv_child(const char* name) const;

    // The comments of the picture shown, held while it is.
    pav::GroupPicturesManager::CommentList::Handle m_comments;
};

}  // namespace pavui

#endif
