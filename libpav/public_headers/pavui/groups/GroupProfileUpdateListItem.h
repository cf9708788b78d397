// The row of a group profile's updates: one timeline update of the group in the
// "GroupUpdateListItem.qml" row (properties "updateText", "timeText", "isAdmin" and the ImageView
// "avatar"). GroupProfileUpdateListItemManager is the profile's item provider for it.
#ifndef PAVUI_GROUPPROFILEUPDATELISTITEM_H
#define PAVUI_GROUPPROFILEUPDATELISTITEM_H

#include "pav/Log.h"
#include "pavui/ComputedListItemManager.h"
#include "pavui/GroupAvatarLoader.h"

#include <QtCore/QString>

namespace pavui {

// The profile passes none; the row asks nothing of it.
struct GroupProfileUpdateListItemCallbacks {};

class GroupProfileUpdateListItem : public ComputedListItem<GroupProfileUpdateListItemCallbacks> {
    Q_OBJECT
public:
    // Every type gets the same document.
    GroupProfileUpdateListItem(const QString& type, const QString& groupUri);
    // A row with no document, for the provider's generic factory; it logs that it was used.
    GroupProfileUpdateListItem() { prv_reportGenericFactory(); }

protected:
    void updateContent() override;

private:
    static void prv_reportGenericFactory() {
        PAV_LOG(pav::LogFilter::Warning) << "This GroupProfileUpdateListItem constructor should never be used";
    }

    QString m_groupUri;
    GroupAvatarLoader m_avatarLoader;
};

// Makes the rows of one group's updates.
class GroupProfileUpdateListItemManager
    : public ComputedListItemManager<GroupProfileUpdateListItem, GroupProfileUpdateListItemCallbacks> {
public:
    GroupProfileUpdateListItemManager(QSharedPointer<AllServices> allservices,
                                      QSharedPointer<NavigationContext> navigationContext,
                                      QSharedPointer<ActivityContext> activityContext, QString groupUri)
        : ComputedListItemManager(std::move(allservices), std::move(navigationContext), std::move(activityContext),
                                  nullptr),
          m_groupUri(std::move(groupUri)) {}

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override {
        return pro_adopt(new GroupProfileUpdateListItem(type, m_groupUri), list);
    }

private:
    QString m_groupUri;
};

}  // namespace pavui

#endif
