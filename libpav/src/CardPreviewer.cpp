#include "pavui/CardPreviewer.h"

#include "pav/Log.h"

#include <utility>

namespace pavui {

using wm::system::InvokeRequest;

CardPreviewer::CardPreviewer(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                             SpNavigationContext navigationContext, wm::system::InvokeManager* invokeManager,
                             const InvokeRequest& request, QObject* parent)
    : NavigationCard(std::move(navigationContext), std::move(services), std::move(activityContext), invokeManager,
                     parent) {
    PAV_LOG(pav::LogFilter::Info) << "CardPreviewer start card";
    if (!prv_handle(request)) sendError(QStringLiteral("failed to perform card action"));
}

bool CardPreviewer::prv_handle(const InvokeRequest& request) {
    const QString action = request.action();
    const bool share = action == QLatin1String("wm.action.SHARE") || action == QLatin1String("wm.action.COMPOSE");
    const bool chat = action == QLatin1String("wm.action.VIEW") || action == QLatin1String("wm.action.PAVCHAT") ||
                      action == QLatin1String("wm.action.OPEN") || action == QLatin1String("wm.action.CHAT");
    const bool conference = action == QLatin1String("wm.action.PAVCONF");
    if (!share && !chat && !conference) return false;
    // The share, chat and conference handlers are not in this build: nothing opens.
    PAV_LOG(pav::LogFilter::Warning) << "CardPreviewer has no handler for " << action;
    return false;
}

}  // namespace pavui
