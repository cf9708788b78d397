// One page of a horizontal scroll control. The control asks the current item whether it may be
// dragged and lets it add its own page actions.
#ifndef PAVUI_HORIZONTALSCROLLCONTROLITEM_H
#define PAVUI_HORIZONTALSCROLLCONTROLITEM_H

#include "pavui/TouchCustomControl.h"

namespace wm::rillwork {
class Page;
}

namespace pavui {

class HorizontalScrollControlItem : public TouchCustomControl {
    Q_OBJECT
public:
    using TouchCustomControl::TouchCustomControl;

    virtual bool isMoveable() { return true; }
    // Called each time the item becomes current; the control removes them again.
    virtual void addPageActions(wm::rillwork::Page*) {}
    virtual void becameCurrent() {}

signals:
    void itemActionRequest();
};

}  // namespace pavui

#endif
