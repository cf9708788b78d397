// The row of a profile's updates timeline: one contact update in "RecentUpdatesWithoutAvatarListItem.qml"
// (root properties "updateText" and "timeText", the Label "tpaText"), read as the local user's own
// ("You") when it is about them. An update that came through another application names it in
// "tpaText": live (tappable, it opens the application's tag) when the user has the application or
// the store knows it, grey and inert otherwise.
#ifndef PAVUI_USERUPDATELISTITEM_H
#define PAVUI_USERUPDATELISTITEM_H

#include "pavui/ComputedListItemManager.h"
#include "pavui/ProfileViewCallbacks.h"
#include "platform/rillwork/Gestures.h"

#include <QtCore/QPointer>

namespace wm::rillwork {
class TapEvent;
class TapHandler;
}  // namespace wm::rillwork

namespace pavui {

class UserUpdateListItem : public ComputedListItem<ProfileViewCallbacks> {
    Q_OBJECT
public:
    UserUpdateListItem();

public slots:
    void handleTpaLabelClicked(wm::rillwork::TapEvent* event);

protected:
    void updateContent() override;

private:
    // One handler on the label, however often the row is computed; a grey label ignores taps.
    QPointer<wm::rillwork::TapHandler> m_tpaTap;
    bool m_tpaLive = false;
};

using UserUpdateListItemManager = ComputedListItemManager<UserUpdateListItem, ProfileViewCallbacks>;

}  // namespace pavui

#endif
