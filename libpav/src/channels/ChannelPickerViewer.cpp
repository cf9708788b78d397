#include "pavui/channels/ChannelPickerViewer.h"

#include "iface/FilteredList.h"
#include "iface/SortedList.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/channels/ChannelListItemManager.h"
#include "pavui/comparators.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <utility>

namespace pavui {

namespace {
const int st_titleBarVisible = 1;
const int st_headerMode = 3;
}  // namespace

ChannelPickerViewer::ChannelPickerViewer(const PageContext& context)
    : Activity(context.navigation, context.activity, false), m_page(new wm::rillwork::Page) {
    const QSharedPointer<pav::PAVServices> pav = context.services ? context.services->pavServices() : nullptr;
    const pav::ChannelManager::Channels all =
        pav ? pav->channelManager()->channelList() : pav::ChannelManager::Channels();
    m_channels = iface::sort(iface::filter(all, [](const pav::Channel& c) { return c.fields().isOwner; }),
                             [](const pav::Channel& a, const pav::Channel& b) { return channelLessThan(a, b); });

    auto* cancel = new wm::rillwork::ActionItem;
    cancel->setTitle(QStringLiteral("Cancel"));
    connect(cancel, &wm::rillwork::ActionItem::triggered, this, &ChannelPickerViewer::onCanceled);
    auto* titleBar = new wm::rillwork::TitleBar;
    titleBar->setVisibility(st_titleBarVisible);
    titleBar->setDismissAction(cancel);
    titleBar->setTitle(tr("Select PAV Channel"));

    auto* list = new wm::rillwork::ListView;
    list->setObjectName(QStringLiteral("channelList"));
    auto* listLayout = new wm::rillwork::StackListLayout;
    listLayout->setHeaderMode(st_headerMode);
    list->setLayout(listLayout);
    list->setDataModel(new pav::DataModelAdapter<pav::Channel>(m_channels, list));
    list->setListItemProvider(new ChannelListItemManager(context.services));
    connect(list, &wm::rillwork::ListView::triggered, this, &ChannelPickerViewer::handleChannelTriggered);

    m_page->setContent(list);
    m_page->setTitleBar(titleBar);
}

ChannelPickerViewer::~ChannelPickerViewer() {
    // A page never pushed goes with its viewer.
    if (m_page && !m_page->parent()) delete m_page.data();
}

void ChannelPickerViewer::handleChannelTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("handleChannelTriggered");
    if (indexPath.isEmpty()) return;
    bool ok = false;
    const int row = indexPath.first().toInt(&ok);
    if (!ok || row < 0 || row >= m_channels.size()) return;
    emit channelSelected(m_channels.at(row));
}

}  // namespace pavui
