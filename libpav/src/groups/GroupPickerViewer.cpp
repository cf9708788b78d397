#include "pavui/groups/GroupPickerViewer.h"

#include "iface/SortedList.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QUrl>

#include <utility>

namespace pavui {

namespace {
const int st_titleBarVisible = 1;
const int st_headerMode = 3;

bool isHeader(const QString& type) { return type == QLatin1String("header") || type == QLatin1String("headeritem"); }
}  // namespace

GroupPickerViewer::GroupPickerViewer(const PageContext& context)
    : GroupPickerViewer(context.services->groupManager(), context.services->uiServices()->uiLayoutManager(),
                        context.services->uiServices()->uiStyleManager(), context.navigation, context.activity) {}

GroupPickerViewer::GroupPickerViewer(QSharedPointer<pav::GroupManager> groupManager,
                                     QSharedPointer<UILayoutManager> layout, QSharedPointer<UIStyleManager> style,
                                     SpNavigationContext navigationContext, SpActivityContext activityContext)
    : Activity(std::move(navigationContext), std::move(activityContext), false), m_page(new wm::rillwork::Page) {
    const iface::ObservableList<pav::Group, iface::ObservableListImpl<pav::Group>> all(groupManager->groups().data());
    m_groups = iface::sort(all, [](const pav::Group& a, const pav::Group& b) {
        return LocaleManager::compareStrings(a.name(), b.name()) < 0;
    });

    auto* cancel = new wm::rillwork::ActionItem;
    cancel->setTitle(tr("Cancel"));
    connect(cancel, &wm::rillwork::ActionItem::triggered, this, &GroupPickerViewer::onCanceled);
    auto* titleBar = new wm::rillwork::TitleBar;
    titleBar->setVisibility(st_titleBarVisible);
    titleBar->setDismissAction(cancel);
    titleBar->setTitle(tr("Select PAV Group"));

    auto* list = new wm::rillwork::ListView;
    list->setObjectName(QStringLiteral("groupList"));
    auto* listLayout = new wm::rillwork::StackListLayout;
    listLayout->setHeaderMode(st_headerMode);
    list->setLayout(listLayout);
    list->setListItemProvider(new GroupListItemManager(std::move(layout), std::move(style)));
    list->setDataModel(new pav::DataModelAdapter<pav::Group>(m_groups, list));
    connect(list, &wm::rillwork::ListView::triggered, this, &GroupPickerViewer::handleGroupTriggered);

    m_page->setContent(list);
    m_page->setTitleBar(titleBar);
}

GroupPickerViewer::~GroupPickerViewer() {
    // A page never pushed goes with its viewer.
    if (m_page && !m_page->parent()) delete m_page.data();
}

void GroupPickerViewer::handleGroupTriggered(QVariantList list) {
    PAV_USER_EVENT("handleGroupTriggered");
    if (list.isEmpty() || list.first().type() != QVariant::Int) return;
    const int row = list.first().toInt();
    if (row < 0 || row >= m_groups->size()) return;
    emit groupSelected(m_groups->at(row));
}

GroupListItemManager::GroupListItemManager(QSharedPointer<UILayoutManager> layout, QSharedPointer<UIStyleManager> style)
    : m_layout(std::move(layout)), m_style(std::move(style)) {}

wm::rillwork::VisualNode* GroupListItemManager::createItem(wm::rillwork::ListView*, const QString& type) {
    if (isHeader(type)) return new wm::rillwork::Header;
    auto* row = new HighlightingListItem(m_layout, m_style, true);
    row->setAvatar([row](const QVariant& data) {
        const pav::Group group = data.value<pav::Group>();
        row->setTitle(group.name());
        row->setDescription(group.description(), false);
        const QString path = pav::GroupManager::groupIconPath(group);
        row->setImage(wm::rillwork::Image(path.startsWith('/') ? QUrl::fromLocalFile(path) : QUrl(path)));
    });
    return row;
}

void GroupListItemManager::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString& type,
                                      const QVariantList&, const QVariant& data) {
    if (isHeader(type)) {
        if (auto* header = qobject_cast<wm::rillwork::Header*>(item)) header->setTitle(data.toString());
        return;
    }
    if (auto* row = qobject_cast<HighlightingListItem*>(item)) row->updateAvatar(data);
}

}  // namespace pavui
