#include "pavui/Activity.h"

#include "pav/Log.h"

#include <utility>

namespace pavui {

Activity::Activity(SpNavigationContext navigationContext, SpActivityContext activityContext, bool)
    : m_navigationContext(std::move(navigationContext)), m_activityContext(std::move(activityContext)) {}

void Activity::onVisibilityChanged(bool) {}

QString Activity::title() const { return QString(); }

void Activity::onFinish() {}

void Activity::finish() {
    // An activity made without a navigation context was never pushed: there is nothing to pop.
    if (!m_navigationContext) {
        PAV_LOG(pav::LogFilter::Warning)
            << "Activity is trying to finish, but was initialized without a NavigationContext";
        return;
    }
    m_navigationContext->performPop(this);
}

void Activity::finishWithToast(const QString& text, wm::system::SystemUiPosition::Type position, const QString& button,
                               const ActivityContext::ToastSlot& onResult) {
    if (m_activityContext)
        m_activityContext->showSystemToast(text, QUrl(), position, button, onResult,
                                           wm::system::SystemUiModality::Application);
    else
        PAV_LOG(pav::LogFilter::Warning)
            << "Activity is trying to show a toast, but was initialized without an ActivityContext";
    finish();
}

}  // namespace pavui
