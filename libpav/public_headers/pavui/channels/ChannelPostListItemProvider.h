// The rows of a channel's post list: a published post or a pending one, each a post row with its
// renderer and its action handler (named "actionHandler"). UI thread only.
#ifndef PAVUI_CHANNELPOSTLISTITEMPROVIDER_H
#define PAVUI_CHANNELPOSTLISTITEMPROVIDER_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class ChannelPostListItemProvider : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    ChannelPostListItemProvider(const PageContext& context, QObject* parent = nullptr);

    // The row type of a post element: "pav::PendingChannelPost" for a pending one, else "pav::ChannelPost".
    static QString itemType(const QVariant& data);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
};

}  // namespace pavui

#endif
