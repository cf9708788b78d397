// Opens, for an invitation card, a received group invitation by its id.
#ifndef PAVUI_INVITEGROUPSHANDLER_H
#define PAVUI_INVITEGROUPSHANDLER_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;
class NavigationCard;

class InviteGroupsHandler : public QObject {
    Q_OBJECT
public:
    // The card is the parent.
    InviteGroupsHandler(QSharedPointer<AllServices> services, const QString& invitationId, NavigationCard* card);

private:
    QSharedPointer<AllServices> m_services;
    NavigationCard* m_card;
};

}  // namespace pavui

#endif
