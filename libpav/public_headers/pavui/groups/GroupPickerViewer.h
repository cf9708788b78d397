// The page on which the user picks one of their groups (content shared into groups): every group
// by name in the locale's order, each row with its icon, name and description. A tap reports the
// group; Cancel is relayed. The page is built in code.
#ifndef PAVUI_GROUPPICKERVIEWER_H
#define PAVUI_GROUPPICKERVIEWER_H

#include "iface/ObservableListImpl.h"
#include "pav/Group.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>

namespace pav {
class GroupManager;
}

namespace pavui {

class AllServices;
class UILayoutManager;
class UIStyleManager;

class GroupPickerViewer : public Activity {
    Q_OBJECT
public:
    GroupPickerViewer(const PageContext& context);
    // The same over the group manager and the row look.
    GroupPickerViewer(QSharedPointer<pav::GroupManager> groupManager, QSharedPointer<UILayoutManager> layout,
                      QSharedPointer<UIStyleManager> style, SpNavigationContext navigationContext,
                      SpActivityContext activityContext);
    ~GroupPickerViewer() override;

    wm::rillwork::Page* page() override { return m_page; }

signals:
    void groupSelected(pav::Group group);
    void onCanceled();

public slots:
    void handleGroupTriggered(QVariantList list);

private:
    QPointer<wm::rillwork::Page> m_page;
    iface::ObservableList<pav::Group, iface::ObservableListImpl<pav::Group>> m_groups;
};

// Rows of groups: a header for the types "header" and "headeritem", else a highlighting row with the
// group's icon, name and description.
class GroupListItemManager : public wm::rillwork::ListItemProvider {
public:
    GroupListItemManager(QSharedPointer<UILayoutManager> layout, QSharedPointer<UIStyleManager> style);
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<UILayoutManager> m_layout;
    QSharedPointer<UIStyleManager> m_style;
};

}  // namespace pavui

#endif
