// The item provider of a group chat's bubble list: every item is a GroupTextMessage, whatever its
// type, that lets touches pass on to the list; data that is no group row gives a default row.
#ifndef PAVUI_GROUPMESSAGELISTITEMMANAGER_H
#define PAVUI_GROUPMESSAGELISTITEMMANAGER_H

#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class GroupMessageListItemManager : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    explicit GroupMessageListItemManager(QSharedPointer<AllServices> services, QObject* parent = nullptr);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* listItem, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
