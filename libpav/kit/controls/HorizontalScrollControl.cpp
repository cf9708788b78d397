#include "pavui/HorizontalScrollControl.h"

#include "pav/Log.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Layouts.h"

#include <QtCore/QEasingCurve>

#include <algorithm>
#include <cmath>

namespace pavui {
namespace {

using namespace wm::rillwork;

const float st_restEpsilon = 0.001f;
// Offsets this small are no movement.
const float st_stillOffset = 1.1f;
const float st_flickPxPerMs = 1.5f;

}  // namespace

HorizontalScrollControl::HorizontalScrollControl(QObject* parent, QSharedPointer<iface::Scheduler> clock)
    : TouchCustomControl(parent, std::move(clock)) {
    m_root = new Container;
    m_root->setLayout(new DockLayout);
    setRoot(m_root);
}

HorizontalScrollControl::~HorizontalScrollControl() = default;

void HorizontalScrollControl::setPage(Page* page) {
    if (page == m_page) return;
    m_page = page;
    m_pageActionBase = page ? page->actionCount() : 0;
}

void HorizontalScrollControl::setWidth(int width) {
    m_width = width;
    setPreferredWidth(float(width));
    m_root->setPreferredWidth(float(width));
    if (m_itemWidth == 0) m_itemWidth = width;
}

void HorizontalScrollControl::setHeight(int height) {
    m_height = height;
    setPreferredHeight(float(height));
    m_root->setPreferredHeight(float(height));
}

bool HorizontalScrollControl::isMoveable() const {
    return m_moveable && m_scrollState != Animating && (!m_current || m_current->isMoveable());
}

void HorizontalScrollControl::setMoveable(bool moveable) {
    m_moveable = moveable;
    setTouchBlocked(!moveable);
}

bool HorizontalScrollControl::prv_valid(int index) const {
    return m_itemManager && index >= 0 && index < m_itemManager->count();
}

bool HorizontalScrollControl::prv_atEdge(int offset) const {
    return (offset > 0 && m_index == 0) || (offset < 0 && m_itemManager && m_index == m_itemManager->count() - 1);
}

HorizontalScrollControlItem* HorizontalScrollControl::prv_create(int index, float translation) {
    if (!prv_valid(index)) return nullptr;
    HorizontalScrollControlItem* item = m_itemManager->createItem(index, m_root);
    if (!item) return nullptr;
    if (m_root->indexOf(item) < 0) m_root->add(item);
    connect(item, &HorizontalScrollControlItem::itemActionRequest, this,
            &HorizontalScrollControl::handleItemActionRequest);
    item->setTranslationX(translation);
    return item;
}

void HorizontalScrollControl::prv_remove(QPointer<HorizontalScrollControlItem>& item) {
    if (!item) return;
    m_root->remove(item);
    delete item.data();
}

void HorizontalScrollControl::showItem(int index) {
    if (!m_itemManager) return;
    if (!prv_valid(index)) {
        PAV_LOG(pav::LogFilter::Info) << "HorizontalScrollControl: invalid index: " << index << ".  Setting index to 0";
        index = 0;
    }
    m_index = index;
    m_root->removeAll();
    m_current = prv_create(index, 0);
    m_previous = prv_create(index - 1, float(-prv_span()));
    m_next = prv_create(index + 1, float(prv_span()));
    prv_refreshPageActions();
}

void HorizontalScrollControl::prv_refreshPageActions() {
    if (!m_page) return;
    for (int i = m_page->actionCount() - 1; i >= m_pageActionBase; --i) {
        AbstractActionItem* action = m_page->actionAt(i);
        m_page->removeAction(action);
        delete action;
    }
    if (m_current) m_current->addPageActions(m_page);
}

void HorizontalScrollControl::prv_setScrollState(int state) {
    m_scrollState = state;
    onEnableActions(state == Idle || state == Settled);
}

void HorizontalScrollControl::onEnableActions(bool enable) {
    if (!m_page) return;
    for (int i = 0; i < m_page->actionCount(); ++i) {
        AbstractActionItem* action = m_page->actionAt(i);
        if (!action || (enable && m_actionFilter && !m_actionFilter(action))) continue;
        action->setEnabled(enable);
    }
}

void HorizontalScrollControl::handleItemActionRequest() {
    PAV_USER_EVENT("handleItemActionRequest");
    emit itemActionRequestTriggered(m_index);
}

void HorizontalScrollControl::onDragStart(float x, float) {
    if (m_scrollState != Idle) return;
    m_offset = 0;
    prv_setScrollState(Dragging);
    m_anchorX = int(x);
}

void HorizontalScrollControl::onDragMove(float x, float) {
    if (m_scrollState != Dragging) {
        m_anchorX = int(x);
        return;
    }
    if (!isMoveable() && m_current && std::fabs(m_current->translationX()) < st_restEpsilon) {
        m_anchorX = int(x);
        return;
    }
    int offset = int(x - float(m_anchorX));
    if ((offset < 0 && m_offset > 0) || (offset > 0 && m_offset < 0) || std::abs(offset) <= st_stillOffset) offset = 0;
    m_offset = offset;
    prv_placeAround(offset);
}

void HorizontalScrollControl::prv_placeAround(int offset) {
    const int span = prv_span();
    if (m_current) {
        m_current->setTranslationX(float(offset));
        if (!prv_atEdge(offset) && m_opacityFadeEnabled && m_itemWidth > 0) {
            const float opacity = 1.0f - (2.0f / float(m_itemWidth)) * float(std::abs(offset) / 2);
            m_current->setOpacity(std::clamp(opacity, 0.0f, 1.0f));
        }
    }
    if (m_next) m_next->setTranslationX(float(span + offset));
    if (m_previous) m_previous->setTranslationX(float(offset - span));
}

void HorizontalScrollControl::onDragEnd(float x, float, int elapsedMs) {
    if (m_scrollState != Dragging) return;
    prv_setScrollState(Idle);
    m_offset = int(x - float(m_anchorX));
    prv_settle(m_offset, elapsedMs);
}

void HorizontalScrollControl::onCancel(float, float, int elapsedMs) {
    if (m_scrollState != Dragging) return;
    prv_setScrollState(Idle);
    prv_settle(m_offset, elapsedMs);
}

void HorizontalScrollControl::prv_settle(int offset, int elapsedMs) {
    // A release in the same millisecond counts as one millisecond.
    const float speed = std::fabs(float(offset) / float(std::max(elapsedMs, 1)));
    const bool flick = speed > st_flickPxPerMs && std::abs(offset) >= m_itemWidth / 3;
    if (!flick && std::abs(offset) < m_itemWidth / 2) {
        prv_springBack();
        return;
    }
    if (offset < 1)
        animateToNext();
    else
        animateToPrevious();
}

void HorizontalScrollControl::prv_springBack() {
    prv_placeAround(0);
    if (m_current) m_current->setOpacity(1);
}

void HorizontalScrollControl::animateToNext() {
    if (!prv_valid(m_index + 1) || !m_current || !m_next) {
        prv_springBack();
        return;
    }
    prv_animate(-1, &HorizontalScrollControl::onAnimateToNextCompleted);
}

void HorizontalScrollControl::animateToPrevious() {
    if (m_index <= 0 || !m_current || !m_previous) {
        prv_springBack();
        return;
    }
    prv_animate(1, &HorizontalScrollControl::onAnimateToPreviousCompleted);
}

void HorizontalScrollControl::prv_animate(int direction, void (HorizontalScrollControl::*completed)()) {
    const int span = prv_span();
    m_animation = new ParallelAnimation(this);
    const auto move = [this](HorizontalScrollControlItem* item, int toX) {
        if (!item) return;
        auto* translate = new TranslateTransition;
        translate->setTarget(item);
        translate->setToX(float(toX));
        translate->setDuration(st_animationMs);
        translate->setEasingCurve(QEasingCurve::InQuad);
        m_animation->add(translate);
    };
    move(m_current, direction * span);
    move(m_next, span + direction * span);
    move(m_previous, -span + direction * span);
    connect(m_animation, &ParallelAnimation::ended, this, completed);
    prv_setScrollState(Animating);
    m_animation->play();
}

void HorizontalScrollControl::onAnimateToNextCompleted() { prv_finishMove(1); }

void HorizontalScrollControl::onAnimateToPreviousCompleted() { prv_finishMove(-1); }

void HorizontalScrollControl::prv_finishMove(int step) {
    m_index += step;
    if (step > 0) {
        prv_remove(m_previous);
        m_previous = m_current;
        m_current = m_next;
        m_next = prv_create(m_index + 1, float(prv_span()));
    } else {
        prv_remove(m_next);
        m_next = m_current;
        m_current = m_previous;
        m_previous = prv_create(m_index - 1, float(-prv_span()));
    }
    for (HorizontalScrollControlItem* item : {m_previous.data(), m_current.data(), m_next.data()})
        if (item) item->setOpacity(1);
    prv_refreshPageActions();
    prv_setScrollState(Idle);
    emit indexChanged(m_index);
    if (m_animation) m_animation->deleteLater();
    if (m_current) m_current->becameCurrent();
}

}  // namespace pavui
