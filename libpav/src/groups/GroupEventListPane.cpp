#include "pavui/groups/GroupEventListPane.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "iface/SortedList.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/DateTimeToDataProviderMap.h"
#include "pavui/groups/GroupEventListItem.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QSet>

#include <functional>

namespace pavui {

GroupEventListPane::GroupEventListPane(const PageContext& context, QString groupUri,
                                       QSharedPointer<GroupEventListPaneCallbacks> callbacks)
    : GroupActivity(context.services->groupManager(), groupUri, context.navigation, context.activity, false, true),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///GroupEventListPane.qml"))),
      m_services(context.services),
      m_groupUri(std::move(groupUri)),
      m_callbacks(std::move(callbacks)) {
    const QSharedPointer<pav::GroupEventsManager> events = m_services->groupManager()->groupEventsManager();
    m_sortedEvents =
        iface::sort<pav::GroupEvent>(iface::ObservableList<pav::GroupEvent>(events->events(m_groupUri).data()),
                                     &DateTimeToDataProviderMap::startsEarlier);
    if (!m_callbacks) throw std::bad_function_call();
    wm::rillwork::Control* banner = m_callbacks->createGroupBanner(context.navigation, m_groupUri);
    if (!m_page) return;
    auto* main = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("mainContainer"));
    if (main && banner) main->insert(-1, banner);
    m_page->setContent(m_page->content());

    m_listView = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("eventsList"));
    if (m_listView) {
        m_listView->setListItemProvider(new ComputedListItemManager<GroupEventListItem, GroupEventListPaneCallbacks>(
            m_services, context.navigation, context.activity, QSharedPointer<GroupEventListPaneCallbacks>()));
        connect(m_listView.data(), &wm::rillwork::ListView::triggered, this,
                &GroupEventListPane::handleGroupEventTriggered);
    }
    using wm::rillwork::AbstractActionItem;
    if (auto* open = m_page->findChild<AbstractActionItem*>(QStringLiteral("openCalendarAction")))
        connect(open, &AbstractActionItem::triggered, this, &GroupEventListPane::onOpenCalendarClicked);
    if (auto* add = m_page->findChild<AbstractActionItem*>(QStringLiteral("addEventAction")))
        connect(add, &AbstractActionItem::triggered, this, &GroupEventListPane::onAddEventClicked);
    iface::ObservableMonitor::create([this] { prv_rebuild(); }, this, QString(), false)->evaluate();
}

GroupEventListPane::~GroupEventListPane() {
    m_services->groupManager()->clearCalendarSplat(m_groupUri);
    if (m_listView) m_listView->setDataModel(nullptr);
    delete m_dataModel.data();
    delete m_page.data();
}

void GroupEventListPane::prv_rebuild() {
    if (!m_page) return;
    if (auto* hint = m_page->findChild<wm::rillwork::Control*>(QStringLiteral("tapToStartContainer")))
        hint->setVisible(m_sortedEvents.size() == 0);
    auto headers = iface::WritableList<QString>::create();
    QSet<QString> seen;
    for (int i = 0; i < m_sortedEvents.size(); ++i) {
        const QString day = DateTimeToDataProviderMap::dayText(m_sortedEvents.at(i));
        if (seen.contains(day)) continue;
        seen.insert(day);
        headers->append(day);
    }
    // The model follows its own lists; only the events call for a rebuild.
    Model* model = nullptr;
    iface::ObservableTracker::runUntracked([&] {
        model = Model::create(headers, Model::SectionsMap(new DateTimeToDataProviderMap(m_sortedEvents)), true,
                              iface::IdentityMap<QString>::create());
    });
    Model* previous = m_dataModel;
    m_dataModel = model;
    if (m_listView) m_listView->setDataModel(model);
    delete previous;
}

void GroupEventListPane::handleGroupEventTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("handleGroupEventTriggered");
    if (m_listView) m_listView->clearSelection();
    if (!m_dataModel || m_dataModel->itemType(indexPath) != QLatin1String("pav::GroupEvent")) return;
    const auto event = iface::MapUtil::variantTo<pav::GroupEvent>(m_dataModel->data(indexPath));
    const QSharedPointer<pav::GroupEventsManager> events = m_services->groupManager()->groupEventsManager();
    events->clearSplatEventUpcoming(m_groupUri, event.uri());
    pav::openGroupEvent(*events->invokeManager(), event);
}

void GroupEventListPane::onOpenCalendarClicked() {
    PAV_USER_EVENT("onOpenCalendarClicked");
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    pav::openGroupCalendar(*groups->groupEventsManager()->invokeManager(), groups->group(m_groupUri).uri());
}

void GroupEventListPane::onAddEventClicked() {
    PAV_USER_EVENT("onAddEventClicked");
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    pav::createGroupEvent(*groups->groupEventsManager()->invokeManager(), groups->group(m_groupUri).uri());
}

}  // namespace pavui
