#include "pavui/channels/ChannelPendingPostsPage.h"

#include "iface/ObservableMonitor.h"
#include "iface/SortedList.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/PendingChannelPostActionHandler.h"
#include "pavui/channels/PendingChannelPostRenderer.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

namespace pavui {

namespace {

// Post rows for pending posts.
class ChannelPendingPostListItemProvider : public wm::rillwork::ListItemProvider {
public:
    ChannelPendingPostListItemProvider(const PageContext& context, QObject* parent)
        : wm::rillwork::ListItemProvider(parent),
          m_services(context.services),
          m_navigationContext(context.navigation),
          m_activityContext(context.activity) {}

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView*, const QString&) override {
        auto* item = new ChannelPostListItem(m_services->pavServices()->channelManager());
        auto* renderer = new PendingChannelPostRenderer(item, m_services);
        item->setUpdateFunction([renderer](const QVariant& value) { renderer->render(value); });
        auto* handler =
            new PendingChannelPostActionHandler(item, PageContext{m_navigationContext, m_activityContext, m_services});
        handler->setObjectName(QStringLiteral("actionHandler"));
        return item;
    }

    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* listItem, const QString&,
                    const QVariantList& indexPath, const QVariant& data) override {
        auto* item = qobject_cast<ChannelPostListItem*>(listItem);
        if (!item) return;
        item->setRowProperty("isLast", isLastIndex(list, indexPath));
        item->setData(data);
        if (auto* handler = item->findChild<PendingChannelPostActionHandler*>(QStringLiteral("actionHandler"),
                                                                              Qt::FindDirectChildrenOnly))
            handler->setData(data);
    }

private:
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
};

}  // namespace

ChannelPendingPostsPage::ChannelPendingPostsPage(const PageContext& context, const PendingPosts& pendingPosts)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///ChannelPendingPostsPage.qml"))),
      m_pendingPosts(pendingPosts) {
    m_sorted = iface::sort(m_pendingPosts, [](const pav::PendingChannelPost& a, const pav::PendingChannelPost& b) {
        return b.timestamp() < a.timestamp();
    });
    if (!m_page) return;
    if (auto* list = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("listView"))) {
        list->setListItemProvider(new ChannelPendingPostListItemProvider(
            PageContext{this->navigationContext(), this->activityContext(), m_services}, this));
        list->setDataModel(new pav::DataModelAdapter<pav::PendingChannelPost>(m_sorted, this));
    }
    if (auto* retry = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("retryPendingPosts")))
        connect(retry, &wm::rillwork::AbstractActionItem::triggered, this, &ChannelPendingPostsPage::handleRetry);
    if (auto* cancel = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("cancelPendingPosts")))
        connect(cancel, &wm::rillwork::AbstractActionItem::triggered, this, &ChannelPendingPostsPage::handleCancel);
    m_page->setProperty("numPendingPost", m_pendingPosts.size());
    new iface::ObservableMonitor([this] { prv_updateProperties(); }, this);
}

ChannelPendingPostsPage::~ChannelPendingPostsPage() {
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

QList<pav::PendingChannelPost> ChannelPendingPostsPage::prv_posts() const {
    QList<pav::PendingChannelPost> posts;
    for (int i = 0; i < m_pendingPosts.size(); ++i) posts << m_pendingPosts.at(i);
    return posts;
}

void ChannelPendingPostsPage::prv_updateProperties() {
    if (!m_page) return;
    const int size = m_pendingPosts.size();
    int failed = 0;
    for (int i = 0; i < size; ++i) failed += m_pendingPosts.at(i).isFailed() ? 1 : 0;
    m_page->setProperty("numPendingPost", size);
    m_page->setProperty("postInProgress", failed < size);
    // Retry and Delete Failed touch only the failed ones.
    m_page->setProperty("numFailedPosts", failed);
}

void ChannelPendingPostsPage::handleRetry() {
    PAV_USER_EVENT("handleRetry");
    m_services->pavServices()->channelManager()->resendFailedPendingPosts(prv_posts());
}

void ChannelPendingPostsPage::handleCancel() {
    PAV_USER_EVENT("handleCancel");
    m_services->pavServices()->channelManager()->removeFailedPendingPosts(prv_posts());
}

}  // namespace pavui
