// The texts and pictures of group timeline updates, for the updates feed, the group pages and the
// cover. Every name from the service is escaped before it goes into the rich text.
#ifndef PAVUI_GROUPRECENTUPDATEUTIL_H
#define PAVUI_GROUPRECENTUPDATEUTIL_H

#include "pav/GroupTimelineUpdateElement.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class GroupManager;
class PAVServices;
}  // namespace pav
namespace wm::rillwork {
class ImageView;
}

namespace pavui {

class GroupAvatarLoader;

class GroupRecentUpdateUtil {
public:
    // withGroup: the long form that names the group holding the update.
    static QString updateText(const pav::GroupTimelineUpdateElement& update,
                              const QSharedPointer<pav::GroupManager>& groupManager, bool withGroup);
    // A joining member's picture (contact picture first, else group avatar; the view is left as it
    // is when neither exists); the group's picture for the other kinds. Nothing without a view.
    static void updateImage(const QSharedPointer<pav::PAVServices>& services,
                            const pav::GroupTimelineUpdateElement& update, GroupAvatarLoader& avatarContext,
                            wm::rillwork::ImageView* imageView);
};

}  // namespace pavui

#endif
