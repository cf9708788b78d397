// The conference card's handler: the people an application names by PIN and by account id become
// user URIs once the core and the contact list have answered; exactly one opens the one-to-one chat,
// none or several open a multi-select picker, and the picker's choice starts the chat. Lives as long
// as the card, its Qt parent.
#ifndef PAVUI_CONFERENCEHANDLER_H
#define PAVUI_CONFERENCEHANDLER_H

#include "iface/ObservableValue.h"
#include "pav/PinToUser.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/ViewProfileParams.h"
#include "pavui/chats/RequestElementsForMap.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace pavui {

class AllServices;
class ContactPickerMultiplePage;
class NavigationCard;

class ConferenceHandler : public QObject {
    Q_OBJECT
public:
    // The chat it opens gets the profile opener and the pane's openers.
    ConferenceHandler(QSharedPointer<AllServices> services, NavigationCard* card, OpenProfileCallback viewProfile,
                      ConversationPaneOpeners paneOpeners);
    ~ConferenceHandler() override;

    bool invoke(const wm::system::InvokeRequest& request);

private slots:
    void onContactsSelected(QStringList contactUriList);

private:
    bool prv_waitForContacts();
    bool prv_startWhenResolved();
    void prv_openPicker(const QStringList& invitees);
    void prv_openChat(const QString& conversationUri);

    QSharedPointer<AllServices> m_services;
    NavigationCard* m_card;
    QStringList m_pins;
    QStringList m_ecoIds;
    iface::ObservableValue<bool> m_pinsResolved;
    iface::ObservableValue<bool> m_ecoIdsResolved;
    // The owners of the PINs, asked of the core at once.
    QSharedPointer<RequestElementsForMap<QString, pav::PinToUser>> m_pinRequest;
    OpenProfileCallback m_viewProfile;
    ConversationPaneOpeners m_paneOpeners;
};

}  // namespace pavui

#endif
