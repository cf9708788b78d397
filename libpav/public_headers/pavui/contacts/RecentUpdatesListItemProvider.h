// The rows of the updates feed: one common list row per entry kind, filled by the kind's renderer,
// with an action handler (the child "actionHandler") that owns its context menu. Rows heading
// folded now-playing updates show an expand control.
#ifndef PAVUI_RECENTUPDATESLISTITEMPROVIDER_H
#define PAVUI_RECENTUPDATESLISTITEMPROVIDER_H

#include "pavui/contacts/RecentUpdatesPage.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QPointer>

namespace pavui {

class RecentUpdatesPage;

class RecentUpdatesListItemProvider : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    explicit RecentUpdatesListItemProvider(RecentUpdatesPage* page);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* listItem, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QPointer<RecentUpdatesPage> m_page;
};

}  // namespace pavui

#endif
