// The pages the updates feed opens that belong to other tabs: a channel post, a channel (its
// summary when the user owns it, else its timeline), the user's own profile, and a group list's or
// event's page. The page openers make a new page for the caller to push; an empty one opens
// nothing. The updates page fills them with the channel post, channel summary or timeline,
// profile and group update pages.
#ifndef PAVUI_FEEDPAGEOPENERS_H
#define PAVUI_FEEDPAGEOPENERS_H

#include "pav/GroupEventsManager.h"
#include "pav/GroupListsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

#include <functional>

namespace pavui {

class Activity;
class AllServices;

struct GroupListUpdateTarget {
    QString groupUri;
    QString listUri;
    bool comments = false;
    // Whether the opened page tells of the list's removal with a toast.
    bool toastOnRemoval = false;
};

// A channel's post (by id) and the channel (by URI).
struct ChannelPostPageParams {
    QString postId;
    QString channelUri;
};

// A channel (by URI), whether the user owns it and the openers its page hands on.
struct ChannelPageParams {
    QString channelUri;
    bool owned = false;
    NavigationCallbacks callbacks;
};

// The user's own URI.
struct OwnProfilePageParams {
    QString ownUri;
};

struct FeedPageOpeners {
    using ChannelPostPage = std::function<Activity*(const PageContext&, const ChannelPostPageParams&)>;
    using ChannelPage = std::function<Activity*(const PageContext&, const ChannelPageParams&)>;
    using OwnProfilePage = std::function<Activity*(const PageContext&, const OwnProfilePageParams&)>;

    ChannelPostPage channelPostPage;
    ChannelPage channelPage;
    // Where a tapped group list or event update leads. Each is run until it answers true: false while
    // its collection loads; then it opens the list's page (pushed) or the event, or calls gone when
    // the list or event is no longer there.
    using GroupListUpdate = std::function<bool(const PageContext&, const pav::GroupListsManager::ListView::Handle&,
                                               const GroupListUpdateTarget&, const boost::function<void()>& gone)>;
    using GroupEventUpdate =
        std::function<bool(pav::GroupEventsManager&, const pav::GroupEventsManager::EventList::Handle&,
                           const QString& eventUri, const boost::function<void()>& gone)>;

    OwnProfilePage ownProfilePage;
    GroupListUpdate groupListUpdate;
    GroupEventUpdate groupEventUpdate;
};

}  // namespace pavui

#endif
