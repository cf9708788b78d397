#include "pavui/channels/setUpChannelListView.h"

#include "pavui/AllServices.h"
#include "pavui/HighlightingGridListItem.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelHeaderRenderer.h"
#include "pavui/channels/ChannelListItemActionHandler.h"
#include "pavui/channels/ChannelListItemRenderer.h"
#include "pavui/channels/GridChannelRenderer.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"

namespace pavui {
namespace {

using wm::rillwork::ListView;
using wm::rillwork::VisualNode;

const int st_stickyHeaders = 3;

bool prv_isChannel(const QString& type) { return type == QLatin1String("pav::Channel"); }

// Headers, the menu and the update, shared by both forms.
class ChannelListItemProviderBase : public wm::rillwork::ListItemProvider {
public:
    ChannelListItemProviderBase(const PageContext& context)
        : m_services(context.services), m_navigationContext(context.navigation), m_activityContext(context.activity) {}

    VisualNode* createItem(ListView*, const QString& type) override {
        if (prv_isChannel(type)) {
            wm::rillwork::Control* item = pro_createChannel();
            auto* handler =
                new ChannelListItemActionHandler(item, PageContext{m_navigationContext, m_activityContext, m_services});
            handler->setObjectName(QStringLiteral("actionHandler"));
            return item;
        }
        auto* header = new wm::rillwork::Header;
        auto* renderer = new ChannelHeaderRenderer(header, type);
        renderer->setObjectName(QStringLiteral("renderer"));
        return header;
    }

    void updateItem(ListView*, VisualNode* item, const QString& type, const QVariantList&,
                    const QVariant& data) override {
        if (!prv_isChannel(type) || !item) return;
        pro_updateChannel(item, data);
        if (auto* handler = item->findChild<ChannelListItemActionHandler*>(QStringLiteral("actionHandler")))
            handler->setData(data);
    }

protected:
    virtual wm::rillwork::Control* pro_createChannel() = 0;
    virtual void pro_updateChannel(VisualNode* item, const QVariant& data) = 0;

    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
};

class ChannelListItemProvider : public ChannelListItemProviderBase {
public:
    using ChannelListItemProviderBase::ChannelListItemProviderBase;

protected:
    wm::rillwork::Control* pro_createChannel() override {
        const QSharedPointer<UiServices> ui = m_services->uiServices();
        auto* item = new HighlightingListItem(ui->uiLayoutManager(), ui->uiStyleManager(), true);
        auto* renderer = new ChannelListItemRenderer(item, m_services);
        item->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
        return item;
    }
    void pro_updateChannel(VisualNode* item, const QVariant& data) override {
        if (auto* row = qobject_cast<HighlightingListItem*>(item)) row->updateAvatar(data);
    }
};

class GridChannelListItemProvider : public ChannelListItemProviderBase {
public:
    using ChannelListItemProviderBase::ChannelListItemProviderBase;

protected:
    wm::rillwork::Control* pro_createChannel() override {
        auto* cell = new HighlightingGridListItem(m_services->uiServices()->uiStyleManager());
        auto* renderer = new GridChannelRenderer(cell, m_services);
        cell->setDataCallback([renderer](const QVariant& data) { renderer->setData(data); });
        return cell;
    }
    void pro_updateChannel(VisualNode* item, const QVariant& data) override {
        if (auto* cell = qobject_cast<HighlightingGridListItem*>(item)) cell->updateData(data);
    }
};

}  // namespace

void setUpChannelListView(ListView* listView, const PageContext& context, bool grid) {
    if (!listView) return;
    wm::rillwork::ListItemProvider* provider = nullptr;
    if (grid)
        provider = new GridChannelListItemProvider(context);
    else
        provider = new ChannelListItemProvider(context);
    replaceListForm(listView, provider, grid, st_stickyHeaders, *context.services->uiServices()->uiLayoutManager());
}

}  // namespace pavui
