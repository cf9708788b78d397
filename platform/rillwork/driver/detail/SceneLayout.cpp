#include "platform/rillwork/driver/detail/SceneLayout.h"

#include "platform/rillwork/Control.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/VisualNode.h"

#include <QTransform>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

// Where a node goes from the place its layout gives it: moved by its translation and turned about
// its centre by its rotation (degrees, clockwise), as the platform draws it; its layout stays.
QTransform prv_moved(VisualNode const* node, QRect const& rect) {
    QTransform moved;
    if (!node || (node->translationX() == 0 && node->translationY() == 0 && node->rotationZ() == 0)) return moved;
    QPointF const centre = QRectF(rect).center();
    moved.translate(centre.x() + node->translationX(), centre.y() + node->translationY());
    moved.rotate(node->rotationZ());
    moved.translate(-centre.x(), -centre.y());
    return moved;
}

}  // namespace

bool SceneLayout::hidden(QObject const* node) {
    auto const* visual = qobject_cast<VisualNode const*>(node);
    return !node || (visual && !visual->isVisible());
}

bool SceneLayout::within(QObject const* node, QObject const* ancestor) {
    for (QObject const* at = node; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

bool SceneLayout::inRow(QObject const* node) {
    for (QObject const* at = node; at && at->parent(); at = at->parent())
        if (auto const* list = qobject_cast<ListView const*>(at->parent())) return at != list->leadingVisual();
    return false;
}

QObject const* SceneLayout::screenOf(QObject const* node) {
    for (QObject const* at = node ? node->parent() : nullptr; at; at = at->parent())
        if (qobject_cast<Page const*>(at) || qobject_cast<Dialog const*>(at)) return at;
    return nullptr;
}

int SceneLayout::height(QObject* node, int width) {
    if (hidden(node)) return 0;
    auto const key = qMakePair(static_cast<QObject const*>(node), width);
    if (auto const known = m_heights.constFind(key); known != m_heights.constEnd()) return *known;
    auto* control = qobject_cast<Control*>(node);
    int height = control && control->preferredHeight() > 0 ? int(control->preferredHeight())
                                                           : kindOf(node).height(*this, node, width);
    if (control) {
        if (control->minHeight() > 0) height = std::max(height, int(control->minHeight()));
        if (control->maxHeight() > 0) height = std::min(height, int(control->maxHeight()));
    }
    height = std::max(height, 0);
    m_heights.insert(key, height);
    return height;
}

int SceneLayout::width(QObject* node) {
    if (hidden(node)) return 0;
    auto* control = qobject_cast<Control*>(node);
    int width =
        control && control->preferredWidth() > 0 ? int(control->preferredWidth()) : kindOf(node).width(*this, node);
    if (control && width >= 0) {
        if (control->minWidth() > 0) width = std::max(width, int(control->minWidth()));
        if (control->maxWidth() > 0) width = std::min(width, int(control->maxWidth()));
    }
    return width;
}

bool SceneLayout::fills(QObject* node) {
    if (hidden(node)) return false;
    auto* control = qobject_cast<Control*>(node);
    if (control && control->preferredHeight() > 0) return false;
    ControlKind const& kind = kindOf(node);
    return kind.fills && kind.fills(*this, node);
}

void SceneLayout::draw(QObject* node, QRect const& rect, quintptr group) {
    if (hidden(node)) return;
    auto const* visual = qobject_cast<VisualNode const*>(node);
    // A transparent control keeps its room and shows nothing (a busy indicator waiting its turn).
    if (visual && visual->opacity() <= 0.0f) return;
    QTransform const moved = prv_moved(visual, rect);
    bool const moves = !moved.isIdentity();
    if (moves) {
        m_painter.pushTransform(moved);
        // Moved wholly out of what holds it (a pager's neighbours beside the page shown): not seen.
        if (!m_painter.mapped(rect).intersects(m_painter.visibleArea())) {
            m_painter.popTransform();
            return;
        }
    }
    remember(node, rect);
    m_painter.control(node, rect, group);
    kindOf(node).draw(*this, node, rect);
    if (moves) m_painter.popTransform();
}

void SceneLayout::noteShownRows(ListView* list, int first, int last, bool beginning, bool end) {
    m_shown.append({list, list, first, last, beginning, end});
}

void SceneLayout::tellShownRows() {
    for (Shown const& list : QList<Shown>(m_shown))
        if (list.alive) list.list->setShownRows(list.first, list.last, list.beginning, list.end);
}

}  // namespace wm::rillwork::detail
