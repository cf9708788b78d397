// What the user has blocked, in three views chosen by the segmented control "toggleView": 0 the
// ignored users, 1 the users ignored for application requests, 2 the groups and contacts whose
// updates are hidden. Entries are unblocked one (the one tapped last, marked in the list; the page's
// "hasChoice" says there is one) or several (the marked ones) at a time; the lists are live, so
// unblocked entries leave when the core's lists change.
#ifndef PAVUI_BLOCKEDCONTACTSACTIVITY_H
#define PAVUI_BLOCKEDCONTACTSACTIVITY_H

#include "iface/ObservableListImpl.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include <memory>

namespace iface {
class ObservableMonitor;
}

namespace wm::rillwork {
class ListItemTypeMapper;
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class BlockedContactsActivity : public Activity {
    Q_OBJECT
public:
    BlockedContactsActivity(const PageContext& context);
    ~BlockedContactsActivity() override;

    wm::rillwork::Page* page() override { return m_page; }
    QVariant selectedElement() const { return m_selected; }

public slots:
    void onActivationChanged(QVariantList indexPath, bool active);
    void onRemoveClicked();
    void onRemoveMultipleClicked();
    void switchView(int selectedIndex);

private:
    void updateShowList();
    void updateActionSet();
    void unblock(const QVariant& element);
    // The entry Unblock takes (invalid: none).
    void prv_choose(const QVariant& element);
    wm::rillwork::ListView* prv_listView() const;
    int prv_view() const;

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    iface::ObservableMonitor* m_showListMonitor = nullptr;
    iface::ObservableMonitor* m_actionSetMonitor = nullptr;
    iface::ObservableList<QVariant> m_currentList;
    QVariant m_selected;
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> m_typeMapper;
};

}  // namespace pavui

#endif
