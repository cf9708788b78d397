// A group's upcoming events under one header per day, earliest first. A tap clears an event's
// mark and opens it in the calendar; the actions open the group's calendar and start a new event
// in it. Leaving clears the group's calendar mark.
#ifndef PAVUI_GROUPEVENTLISTPANE_H
#define PAVUI_GROUPEVENTLISTPANE_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupEvent.h"
#include "pavui/PageContext.h"
#include "pavui/SectionList.h"
#include "pavui/groups/GroupActivity.h"
#include "pavui/groups/GroupEventListPaneCallbacks.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>

namespace wm::rillwork {
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class GroupEventListPane : public GroupActivity {
    Q_OBJECT
public:
    using Model = pav::SectionList<QString, QVariant>;

    // Throws std::bad_function_call when the callbacks give no banner factory.
    GroupEventListPane(const PageContext& context, QString groupUri,
                       QSharedPointer<GroupEventListPaneCallbacks> callbacks);
    ~GroupEventListPane() override;

    wm::rillwork::Page* page() override { return m_page; }
    wm::rillwork::ListView* listView() const { return m_listView; }
    // The model the list shows now; replaced by every rebuild.
    Model* dataModel() const { return m_dataModel; }

private slots:
    void handleGroupEventTriggered(QVariantList indexPath);
    void onOpenCalendarClicked();
    void onAddEventClicked();

protected:
    void handleGroupDeleted() override {}

private:
    void prv_rebuild();

    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<AllServices> m_services;
    QString m_groupUri;
    QSharedPointer<GroupEventListPaneCallbacks> m_callbacks;
    iface::ObservableList<pav::GroupEvent> m_sortedEvents;
    QPointer<Model> m_dataModel;
    QPointer<wm::rillwork::ListView> m_listView;
};

}  // namespace pavui

#endif
