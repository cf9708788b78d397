// The card other applications invoke to share into a chat or to open a chat or a conference. The
// request is handled in the constructor; a request nobody handles fails the card. UI thread only.
#ifndef PAVUI_CARDPREVIEWER_H
#define PAVUI_CARDPREVIEWER_H

#include "pavui/NavigationCard.h"
#include "pavui/PageContext.h"
#include "pavui/chats/CardCallbacks.h"

namespace pavui {

class CardPreviewer : public NavigationCard {
    Q_OBJECT
public:
    CardPreviewer(const PageContext& context, wm::system::InvokeManager* invokeManager,
                  const wm::system::InvokeRequest& request, QObject* parent = nullptr);
    // The handlers open their pages through the callbacks.
    CardPreviewer(const PageContext& context, wm::system::InvokeManager* invokeManager,
                  QSharedPointer<CardCallbacks> callbacks, const wm::system::InvokeRequest& request,
                  QObject* parent = nullptr);

private:
    bool prv_handle(const wm::system::InvokeRequest& request);

    QSharedPointer<CardCallbacks> m_callbacks;
};

}  // namespace pavui

#endif
