// A plain page pushed as an activity.
#ifndef PAVUI_PAGETOACTIVITYADAPTER_H
#define PAVUI_PAGETOACTIVITYADAPTER_H

#include "pavui/Activity.h"

#include <utility>

namespace pavui {

class PageToActivityAdapter : public Activity {
    Q_OBJECT
public:
    PageToActivityAdapter(wm::rillwork::Page* page, SpNavigationContext navigationContext,
                          SpActivityContext activityContext, bool flag = false)
        : Activity(std::move(navigationContext), std::move(activityContext), flag), m_page(page) {}

    wm::rillwork::Page* page() override { return m_page; }

public slots:
    void closePage() { finish(); }

private:
    wm::rillwork::Page* m_page;
};

}  // namespace pavui

#endif
