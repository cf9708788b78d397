// The pages the updates feed opens that belong to other tabs: a channel post, a channel (its
// summary when the user owns it, else its timeline) and the user's own profile. Each makes a new
// page for the caller to push; an empty one opens nothing. The updates page fills them with the
// channel post, channel summary or timeline and profile pages.
#ifndef PAVUI_FEEDPAGEOPENERS_H
#define PAVUI_FEEDPAGEOPENERS_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <functional>

namespace pavui {

class Activity;
class AllServices;

struct FeedPageOpeners {
    using ChannelPostPage =
        std::function<Activity*(const QString& postId, const QString& channelUri, SpNavigationContext,
                                SpActivityContext, QSharedPointer<AllServices>)>;
    using ChannelPage = std::function<Activity*(const QString& channelUri, bool owned, SpNavigationContext,
                                                SpActivityContext, QSharedPointer<AllServices>, NavigationCallbacks)>;
    using OwnProfilePage = std::function<Activity*(const QString& ownUri, SpNavigationContext, SpActivityContext,
                                                   QSharedPointer<AllServices>)>;

    ChannelPostPage channelPostPage;
    ChannelPage channelPage;
    OwnProfilePage ownProfilePage;
};

}  // namespace pavui

#endif
