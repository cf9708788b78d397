// The rows of the invitations list: headers titled by their section key with the number of rows
// under them as subtitle, and rows for received and sent contact invitations, application download
// requests, received and sent group invitations and recommended device contacts. Each invitation
// row keeps its texts and context menu in step with its record and carries out the menu's accept,
// ignore, delete and download actions through the managers and the invitation dialogs.
#ifndef PAVUI_INVITATIONLISTITEMPROVIDER_H
#define PAVUI_INVITATIONLISTITEMPROVIDER_H

#include "pavui/ActivityContext.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class InvitationListItemProvider : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    InvitationListItemProvider(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                               QObject* parent = nullptr);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
};

}  // namespace pavui

#endif
