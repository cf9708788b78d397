// The page's source of the items of a horizontal scroll control.
#ifndef PAVUI_HORIZONTALSCROLLCONTROLITEMMANAGER_H
#define PAVUI_HORIZONTALSCROLLCONTROLITEMMANAGER_H

#include <QtCore/QMetaType>

namespace wm::rillwork {
class Container;
}

namespace pavui {

class HorizontalScrollControlItem;

class HorizontalScrollControlItemManager {
public:
    virtual ~HorizontalScrollControlItemManager() = default;
    // A new item for a valid index, made with the parent given.
    virtual HorizontalScrollControlItem* createItem(int index, wm::rillwork::Container* parent) = 0;
    virtual int count() = 0;
};

}  // namespace pavui

Q_DECLARE_METATYPE(pavui::HorizontalScrollControlItemManager*)

#endif
