// A group's album: under the group's banner the recently commented pictures (at most three, with
// their comment counts) and all pictures, newest first, with their unseen and favourite marks. "Add"
// picks a file and shares it through the share sheet; a tap opens the viewer on the whole album.
// Leaving clears the group's unseen mark for pictures.
#ifndef PAVUI_GROUPALBUMPICTURESPANE_H
#define PAVUI_GROUPALBUMPICTURESPANE_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupPicture.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupActivity.h"
#include "pavui/groups/GroupAlbumPicturesPaneCallbacks.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace wm::rillwork {
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class GroupPictureShareInfoSheet;

class GroupAlbumPicturesPane : public GroupActivity {
    Q_OBJECT
public:
    using Pictures = iface::ObservableList<pav::GroupPicture>;

    // Both callbacks are required.
    GroupAlbumPicturesPane(const PageContext& context, const QString& groupUri,
                           QSharedPointer<GroupAlbumPicturesPaneCallbacks> callbacks);
    ~GroupAlbumPicturesPane() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString title() const override;

    const Pictures& sortedPictures() const { return m_sortedPictures; }
    GroupPictureShareInfoSheet* shareSheet() const { return m_shareSheet.data(); }
    wm::rillwork::pickers::FilePicker* filePicker() const { return m_filePicker; }

public slots:
    void uploadPicture();
    void handlePictureTriggered(QVariantList indexPath);
    void handlePictureInfoClosed();
    void showAddPictureScreen(QStringList picturePath);
    void pushTransitionEnded(wm::rillwork::Page* page);

protected:
    void handleGroupDeleted() override;

private:
    template <class T>
    T* prv_child(const char* name) const;

    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<AllServices> m_allServices;
    Pictures m_pictures;
    Pictures m_sortedPictures;
    QSharedPointer<GroupPictureShareInfoSheet> m_shareSheet;
    QPointer<wm::rillwork::pickers::FilePicker> m_filePicker;
    QSharedPointer<GroupAlbumPicturesPaneCallbacks> m_callbacks;
    QPointer<wm::rillwork::ListView> m_list;
};

}  // namespace pavui

#endif
