#include "pavui/app/CardPreviewer.h"

#include "pav/Log.h"
#include "pavui/app/ShareHandler.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/ChatHandler.h"
#include "pavui/chats/ConferenceHandler.h"

#include <utility>

namespace pavui {

using wm::system::InvokeRequest;

namespace {

// A card started without the application's callbacks still opens the pages of other areas.
QSharedPointer<CardCallbacks> prv_defaultCallbacks() {
    QSharedPointer<CardCallbacks> callbacks(new CardCallbacks);
    bindPageOpeners(*callbacks);
    return callbacks;
}

}  // namespace

CardPreviewer::CardPreviewer(const PageContext& context, wm::system::InvokeManager* invokeManager,
                             const InvokeRequest& request, QObject* parent)
    : CardPreviewer(context, invokeManager, prv_defaultCallbacks(), request, parent) {}

CardPreviewer::CardPreviewer(const PageContext& context, wm::system::InvokeManager* invokeManager,
                             QSharedPointer<CardCallbacks> callbacks, const InvokeRequest& request, QObject* parent)
    : NavigationCard(context, invokeManager, parent),
      m_callbacks(callbacks ? std::move(callbacks) : prv_defaultCallbacks()) {
    PAV_LOG(pav::LogFilter::Info) << "CardPreviewer start card";
    if (!prv_handle(request)) sendError(QStringLiteral("failed to perform card action"));
}

bool CardPreviewer::prv_handle(const InvokeRequest& request) {
    const QString action = request.action();
    const bool share = action == QLatin1String("wm.action.SHARE") || action == QLatin1String("wm.action.COMPOSE");
    const bool chat = action == QLatin1String("wm.action.VIEW") || action == QLatin1String("wm.action.PAVCHAT") ||
                      action == QLatin1String("wm.action.OPEN") || action == QLatin1String("wm.action.CHAT");
    const bool conference = action == QLatin1String("wm.action.PAVCONF");
    if (share) return (new ShareHandler(m_services, m_callbacks, this))->invoke(request);
    if (chat) return (new ChatHandler(m_services, this, m_callbacks))->invoke(request);
    if (conference)
        return (new ConferenceHandler(m_services, this, m_callbacks->viewProfile, m_callbacks->paneOpeners()))
            ->invoke(request);
    return false;
}

}  // namespace pavui
