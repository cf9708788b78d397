// The picture viewer's items: one picture comment scroll item per picture of the viewer's list, with
// the viewer page's contexts (its comment rows read through them).
#ifndef PAVUI_PICTURECOMMENTHSCROLLITEMMANAGER_H
#define PAVUI_PICTURECOMMENTHSCROLLITEMMANAGER_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupPicture.h"
#include "pavui/ActivityContext.h"
#include "pavui/HorizontalScrollControlItemManager.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class PictureCommentHScrollItemManager : public HorizontalScrollControlItemManager {
public:
    using Pictures = iface::ObservableList<pav::GroupPicture>;

    PictureCommentHScrollItemManager(const PageContext& context, Pictures pictures);
    ~PictureCommentHScrollItemManager() override;

    HorizontalScrollControlItem* createItem(int index, wm::rillwork::Container* parent) override;
    // Read as an observable: a monitor calling it follows the list.
    int count() override;

private:
    QSharedPointer<AllServices> m_allServices;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    Pictures m_pictures;
};

}  // namespace pavui

#endif
