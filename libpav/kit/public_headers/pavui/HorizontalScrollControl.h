// A paging control: one item of a sequence at a time, dragged sideways to reveal its neighbours,
// settling on a neighbour or springing back by how far and how fast the finger moved. At most
// three items live at a time (previous, current, next), side by side through their horizontal
// translation. While a drag or an animation runs the page's actions are disabled.
#ifndef PAVUI_HORIZONTALSCROLLCONTROL_H
#define PAVUI_HORIZONTALSCROLLCONTROL_H

#include "pavui/HorizontalScrollControlItem.h"
#include "pavui/HorizontalScrollControlItemManager.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>

#include <functional>

namespace wm::rillwork {
class AbstractActionItem;
class Container;
class ParallelAnimation;
}  // namespace wm::rillwork

namespace pavui {

class HorizontalScrollControl : public TouchCustomControl {
    Q_OBJECT
    Q_PROPERTY(pavui::HorizontalScrollControlItemManager* itemManager READ itemManager WRITE setItemManager)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(wm::rillwork::Page* page READ page WRITE setPage)
    Q_PROPERTY(int itemSpacing READ itemSpacing WRITE setItemSpacing)
    Q_PROPERTY(int itemWidth READ itemWidth WRITE setItemWidth)
    Q_PROPERTY(bool opacityFadeEnabled READ opacityFadeEnabled WRITE setOpacityFadeEnabled)
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(int height READ height WRITE setHeight)
    Q_PROPERTY(bool moveable READ isMoveable WRITE setMoveable)
public:
    enum ScrollState { Idle = 0, Dragging = 1, Animating = 2, Settled = 3 };
    // True for an action that follows the control; the others keep their state on re-enabling.
    using ActionFilter = std::function<bool(wm::rillwork::AbstractActionItem*)>;
    static constexpr int st_animationMs = 300;

    explicit HorizontalScrollControl(QObject* parent = nullptr,
                                     QSharedPointer<iface::Scheduler> clock = QSharedPointer<iface::Scheduler>());
    ~HorizontalScrollControl() override;

    // Not owned.
    HorizontalScrollControlItemManager* itemManager() const { return m_itemManager; }
    void setItemManager(HorizontalScrollControlItemManager* manager) { m_itemManager = manager; }
    int index() const { return m_index; }
    wm::rillwork::Page* page() const { return m_page; }
    // The page's actions so far stay; those added later belong to the current item.
    void setPage(wm::rillwork::Page* page);
    int itemSpacing() const { return m_itemSpacing; }
    void setItemSpacing(int spacing) { m_itemSpacing = spacing; }
    int itemWidth() const { return m_itemWidth; }
    void setItemWidth(int width) { m_itemWidth = width; }
    bool opacityFadeEnabled() const { return m_opacityFadeEnabled; }
    void setOpacityFadeEnabled(bool enabled) { m_opacityFadeEnabled = enabled; }
    int width() const { return m_width; }
    // Also the item width while that is 0.
    void setWidth(int width);
    int height() const { return m_height; }
    void setHeight(int height);
    // Whether a drag may start now.
    bool isMoveable() const;
    // False also blocks the touches.
    void setMoveable(bool moveable);
    int scrollState() const { return m_scrollState; }

    void setActionFilter(ActionFilter filter) { m_actionFilter = std::move(filter); }
    HorizontalScrollControlItem* currentItem() const { return m_current; }
    HorizontalScrollControlItem* previousItem() const { return m_previous; }
    HorizontalScrollControlItem* nextItem() const { return m_next; }

    // An index outside the sequence shows item 0.
    Q_INVOKABLE void showItem(int index);

signals:
    void indexChanged(int index);
    // For the items' pages; the control does not emit it.
    void headerVisibilityChanged(bool visible);
    void itemActionRequestTriggered(int index);

public slots:
    void animateToNext();
    void animateToPrevious();
    void onAnimateToNextCompleted();
    void onAnimateToPreviousCompleted();
    void onEnableActions(bool enable);
    void handleItemActionRequest();

protected:
    void onDragStart(float x, float y) override;
    void onDragMove(float x, float y) override;
    void onDragEnd(float x, float y, int elapsedMs) override;
    void onCancel(float x, float y, int elapsedMs) override;

private:
    int prv_span() const { return m_itemWidth + m_itemSpacing; }
    bool prv_valid(int index) const;
    bool prv_atEdge(int offset) const;
    HorizontalScrollControlItem* prv_create(int index, float translation);
    void prv_remove(QPointer<HorizontalScrollControlItem>& item);
    void prv_refreshPageActions();
    void prv_setScrollState(int state);
    void prv_placeAround(int offset);
    void prv_settle(int offset, int elapsedMs);
    void prv_springBack();
    // Moves the three items by `direction` spans (−1 towards the next), then calls `completed`.
    void prv_animate(int direction, void (HorizontalScrollControl::*completed)());
    void prv_finishMove(int direction);

    int m_scrollState = Idle;
    wm::rillwork::Container* m_root = nullptr;
    QPointer<wm::rillwork::Page> m_page;
    int m_pageActionBase = 0;
    int m_index = -1;
    int m_anchorX = 0;
    int m_offset = 0;
    HorizontalScrollControlItemManager* m_itemManager = nullptr;
    QPointer<HorizontalScrollControlItem> m_current;
    QPointer<HorizontalScrollControlItem> m_previous;
    QPointer<HorizontalScrollControlItem> m_next;
    int m_width = 0;
    int m_height = 0;
    int m_itemSpacing = 0;
    int m_itemWidth = 0;
    bool m_opacityFadeEnabled = true;
    QPointer<wm::rillwork::ParallelAnimation> m_animation;
    ActionFilter m_actionFilter;
    bool m_moveable = true;
};

}  // namespace pavui

#endif
