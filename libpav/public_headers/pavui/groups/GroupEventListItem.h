// A row of the group event list: an event (subject, time span or "All Day", location when set,
// the unread mark) or a day header.
#ifndef PAVUI_GROUPEVENTLISTITEM_H
#define PAVUI_GROUPEVENTLISTITEM_H

#include "pav/GroupEvent.h"
#include "pavui/ComputedListItemManager.h"
#include "pavui/groups/GroupEventListPaneCallbacks.h"

namespace pavui {

class GroupEventListItem : public ComputedListItem<GroupEventListPaneCallbacks> {
    Q_OBJECT
public:
    explicit GroupEventListItem(const QString& type);

    // "hm" within a day, "MMMdhm" within a year, else "MMMdyhm"; local times.
    static QString timeSkeleton(const QDateTime& start, const QDateTime& end);
    // "All Day", or the formatted start and end.
    static QString timeText(const pav::GroupEvent& event);

protected:
    void updateContent() override;
};

}  // namespace pavui

#endif
