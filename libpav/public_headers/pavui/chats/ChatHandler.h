// The chat card's handler: turns one invocation (a "uib" item, a user URI, a "pav-chat" link, a PIN
// or a platform application's data) into the chat pane on the card's stack. A PIN nobody has opens
// the invitation page instead. Lives as long as the card, its Qt parent.
#ifndef PAVUI_CHATHANDLER_H
#define PAVUI_CHATHANDLER_H

#include "pav/PinToUser.h"
#include "pavui/chats/RequestElementsForMap.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace pavui {

class AllServices;
class NavigationCard;
struct CardCallbacks;

class ChatHandler : public QObject {
    Q_OBJECT
public:
    ChatHandler(QSharedPointer<AllServices> services, NavigationCard* card, QSharedPointer<CardCallbacks> callbacks);
    ~ChatHandler() override;

    // True when handled: the chat is open now or opens once an answer arrives.
    bool invoke(const wm::system::InvokeRequest& request);
    // Opens the chat a "pav-chat" URI names; false when it names none.
    bool handleChatUri(const QUrl& url);
    void openChatWithContact(const QString& contactUri, bool video);

    // "+" as a blank, then percent-decoded.
    static QString decodeUriText(const QString& text);

public slots:
    void handleInviteClosed();

private:
    bool prv_invokeUib(const wm::system::InvokeRequest& request);
    bool prv_invokeItemData(const wm::system::InvokeRequest& request);
    bool prv_lookUpPin(const wm::system::InvokeRequest& request);
    void prv_onPinResolved(bool video);
    bool prv_checkPlatformApplication(const wm::system::InvokeRequest& request);
    void prv_onPlatformReply(const QString& accountId);
    bool prv_openChatForAccountId(const QString& accountId);
    void prv_pushEmptyPage();

    QSharedPointer<AllServices> m_services;
    NavigationCard* m_card;
    QString m_pin;
    // The pending PIN look-up; null otherwise.
    QSharedPointer<RequestElementsForMap<QString, pav::PinToUser>> m_pinRequest;
    QSharedPointer<CardCallbacks> m_callbacks;
};

}  // namespace pavui

#endif
