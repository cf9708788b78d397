// Rows of group members (pav::GroupMemberContact): the member's name and avatar; with a group URI a
// long press on another member's row offers "Delete", which takes that member's administrator
// rights. Without a group URI, and on the user's own row, no action is offered.
#ifndef PAVUI_GROUPADMINLISTITEMPROVIDER_H
#define PAVUI_GROUPADMINLISTITEMPROVIDER_H

#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;

class GroupAdminListItemProvider : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    GroupAdminListItemProvider(QSharedPointer<AllServices> services, QString groupUri, QObject* parent = nullptr);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<AllServices> m_services;
    QString m_groupUri;
};

}  // namespace pavui

#endif
