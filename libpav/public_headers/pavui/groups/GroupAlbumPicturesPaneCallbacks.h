// What the application gives the group album: the group's banner and the way to open the viewer.
#ifndef PAVUI_GROUPALBUMPICTURESPANECALLBACKS_H
#define PAVUI_GROUPALBUMPICTURESPANECALLBACKS_H

#include "pavui/NavigationContext.h"
#include "pavui/PictureCommentPageParams.h"

#include <QtCore/QString>

#include <functional>

namespace wm::rillwork {
class Control;
}

namespace pavui {

struct GroupAlbumPicturesPaneCallbacks {
    std::function<wm::rillwork::Control*(SpNavigationContext, QString)> createGroupBanner;
    std::function<void(SpNavigationContext, PictureCommentPageParams)> openPictureComments;
};

}  // namespace pavui

#endif
