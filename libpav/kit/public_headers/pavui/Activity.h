// The logic of one full-screen page. Pushed on a navigation context, the activity becomes a child of
// its page and goes with it; it is told when its page is on top and when the page is finished.
#ifndef PAVUI_ACTIVITY_H
#define PAVUI_ACTIVITY_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace pavui {

class Activity : public QObject {
    Q_OBJECT
public:
    // The flag is kept for subclasses; the base ignores it.
    Activity(SpNavigationContext navigationContext, SpActivityContext activityContext, bool flag = false);

    virtual wm::rillwork::Page* page() = 0;
    // True when the page becomes the top of the stack, false when another page covers it.
    virtual void onVisibilityChanged(bool visible);
    virtual QString title() const;
    // Just before the page is removed from the pane and deleted.
    virtual void onFinish();

    SpNavigationContext navigationContext() const { return m_navigationContext; }
    SpActivityContext activityContext() const { return m_activityContext; }
    // This page's contexts with the services, for the pages, sheets and banners it opens.
    PageContext pageContext(QSharedPointer<AllServices> services) const {
        return PageContext{m_navigationContext, m_activityContext, std::move(services)};
    }

    void finish();
    // Shows the toast through the activity context (modality 1) when there is one, then finishes.
    void finishWithToast(const QString& text, wm::system::SystemUiPosition::Type position, const QString& button,
                         const ActivityContext::ToastSlot& onResult);

private:
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
};

}  // namespace pavui

#endif
