// Opens, for an invitation card, the received contact invitation of a "pavpim://invitationid/" URI.
#ifndef PAVUI_INVITECONTACTSHANDLER_H
#define PAVUI_INVITECONTACTSHANDLER_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;
class NavigationCard;

class InviteContactsHandler : public QObject {
    Q_OBJECT
public:
    // The card is the parent.
    InviteContactsHandler(QSharedPointer<AllServices> services, const QString& invitationUri, NavigationCard* card);

private:
    QSharedPointer<AllServices> m_services;
    NavigationCard* m_card;
};

}  // namespace pavui

#endif
