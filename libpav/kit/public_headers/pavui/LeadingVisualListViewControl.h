// The control that holds the list view of a list headed by a leading visual.
#ifndef PAVUI_LEADINGVISUALLISTVIEWCONTROL_H
#define PAVUI_LEADINGVISUALLISTVIEWCONTROL_H

#include "platform/rillwork/Control.h"

#include <memory>

namespace wm::rillwork {
class Container;
class ListItemTypeMapper;
class ListView;
}  // namespace wm::rillwork

namespace pavui {

class LeadingVisualListViewControl : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    // Added to the parent container.
    explicit LeadingVisualListViewControl(wm::rillwork::Container* parent);
    ~LeadingVisualListViewControl() override;

    // "leadingVisualListView", inside the control's root.
    wm::rillwork::ListView* listView() const { return m_listView; }
    // The list view's mapper, owned here: the list view does not own one.
    void setListItemTypeMapper(std::unique_ptr<wm::rillwork::ListItemTypeMapper> mapper);

private:
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> m_mapper;
    wm::rillwork::ListView* m_listView;
};

}  // namespace pavui

#endif
