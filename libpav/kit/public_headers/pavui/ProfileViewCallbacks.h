// The page openers the main screen binds for the updates tab.
#ifndef PAVUI_PROFILEVIEWCALLBACKS_H
#define PAVUI_PROFILEVIEWCALLBACKS_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PictureCommentPageParams.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

struct ProfileViewCallbacks : NavigationCallbacks {
    using OpenGroup = std::function<void(SpNavigationContext, const QString&)>;
    using OpenPictureComments = std::function<void(SpNavigationContext, const PictureCommentPageParams&)>;

    OpenGroup openGroupLobby;
    OpenPictureComments openPictureComments;

    // The openers alone, as the bundle channel pages take.
    NavigationCallbacks navigationCallbacks() const { return *this; }
};

}  // namespace pavui

#endif
