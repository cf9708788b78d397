// Makes and fills the comment rows of a channel post page: a comment row, its renderer and its
// action handler "channelPostCommentHandler".
#ifndef PAVUI_CHANNELPOSTCOMMENTLISTITEMPROVIDER_H
#define PAVUI_CHANNELPOSTCOMMENTLISTITEMPROVIDER_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class ChannelPostCommentListItemProvider : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    ChannelPostCommentListItemProvider(const PageContext& context, QObject* parent = nullptr);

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
