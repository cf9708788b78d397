// One application's box in a profile: the application's name, author and icon, its entries newest
// first, and actions to open the application, change its permissions and delete own entries.
// ProfileBoxListItemManager is the profile's item provider for it.
#ifndef PAVUI_PROFILEBOXLISTITEM_H
#define PAVUI_PROFILEBOXLISTITEM_H

#include "pav/ProfileBox.h"
#include "pav/ProfileBoxItem.h"
#include "pavui/ComputedListItemManager.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QList>

namespace wm::rillwork {
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

// The profile page passes none.
struct ProfileBoxListItemCallbacks {};

class ProfileBoxListItem : public ComputedListItem<ProfileBoxListItemCallbacks> {
    Q_OBJECT
public:
    ProfileBoxListItem();

public slots:
    void onExpandCollapseButtonCheckedChanged(bool checked);
    void onProfileBoxTapped(wm::rillwork::TapEvent* event);
    void handleProfileBoxItemClicked();
    void handleProfileBoxClicked();
    void handleChangeAppPermissions();
    void handleDeleteActivity();
    void markAsRead();

protected:
    void updateContent() override;

private:
    pav::ProfileBox prv_box() const;

    QList<pav::ProfileBoxItem> m_items;
    // The newest entry markAsRead last asked the core to mark: asked once.
    QString m_readItemId;
    // The box's tap opens the application only while the application can be opened.
    bool m_tapOpens = false;
    wm::system::InvokeManager m_invokeManager;
};

using ProfileBoxListItemManager = ComputedListItemManager<ProfileBoxListItem, ProfileBoxListItemCallbacks>;

}  // namespace pavui

#endif
