// Containers (stacks either way and docks), custom controls and scroll views; lists are in
// SceneList.cpp.
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/detail/SceneKinds.h"

#include <QPainter>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

enum class Flow { Down, Up, Right, Left, Dock };

// One child as its container places it.
struct Child {
    QObject* node = nullptr;
    Control* control = nullptr;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    float quota = -1.0f;

    int horizontal() const { return control ? control->horizontalAlignment() : HorizontalAlignment::Left; }
    int vertical() const { return control ? control->verticalAlignment() : VerticalAlignment::Top; }
};

Flow prv_flow(Container const* container) {
    if (qobject_cast<DockLayout const*>(container->layout())) return Flow::Dock;
    auto const* stack = qobject_cast<StackLayout const*>(container->layout());
    switch (stack ? stack->orientation() : LayoutOrientation::TopToBottom) {
    case LayoutOrientation::BottomToTop: return Flow::Up;
    case LayoutOrientation::LeftToRight: return Flow::Right;
    case LayoutOrientation::RightToLeft: return Flow::Left;
    default: return Flow::Down;
    }
}

QVector<Child> prv_children(Container* container) {
    QVector<Child> children;
    for (int i = 0; i < container->count(); ++i) {
        Control* control = container->at(i);
        if (SceneLayout::hidden(control)) continue;
        Child child;
        child.node = control;
        child.control = control;
        child.left = int(control->leftMargin());
        child.right = int(control->rightMargin());
        child.top = int(control->topMargin());
        child.bottom = int(control->bottomMargin());
        if (auto* properties = qobject_cast<StackLayoutProperties*>(control->layoutProperties()))
            child.quota = properties->spaceQuota();
        children << child;
    }
    return children;
}

QMargins prv_padding(Container const* container) {
    return QMargins(int(container->leftPadding()), int(container->topPadding()), int(container->rightPadding()),
                    int(container->bottomPadding()));
}

// Where a child goes across a room of the given width: (left, width).
QPair<int, int> prv_across(SceneLayout& layout, Child const& child, int left, int room, int alignment) {
    int const inner = std::max(0, room - child.left - child.right);
    int const natural = layout.width(child.node);
    int const width = alignment == HorizontalAlignment::Fill || natural < 0 ? inner : std::min(natural, inner);
    int x = left + child.left;
    if (alignment == HorizontalAlignment::Center)
        x += (inner - width) / 2;
    else if (alignment == HorizontalAlignment::Right)
        x += inner - width;
    return {x, width};
}

// Widths of a row's children: fixed ones their natural width, the rest share what is left by quota;
// a row too narrow for its fixed children takes the excess from those that can shrink (texts).
QVector<int> prv_rowWidths(SceneLayout& layout, QVector<Child> const& children, int room) {
    QVector<int> widths;
    QVector<float> shares;
    int fixed = 0;
    float quotas = 0;
    for (Child const& child : children) {
        int const natural = layout.width(child.node);
        bool const shared = child.quota > 0 || natural < 0;
        widths << (shared ? 0 : natural);
        shares << (shared ? (child.quota > 0 ? child.quota : 1.0f) : 0.0f);
        fixed += widths.last() + child.left + child.right;
        quotas += shares.last();
    }
    int left = room - fixed;
    if (left < 0) {
        // Only children without a width of their own shrink.
        int shrinkable = 0;
        for (int i = 0; i < children.size(); ++i)
            if (!(children[i].control && children[i].control->preferredWidth() > 0)) shrinkable += widths[i];
        for (int i = 0; i < children.size() && shrinkable > 0; ++i) {
            if (children[i].control && children[i].control->preferredWidth() > 0) continue;
            int const cut = int(qint64(-left) * widths[i] / shrinkable);
            widths[i] = std::max(0, widths[i] - cut);
        }
        left = 0;
    }
    int given = 0;
    for (int i = 0; i < children.size(); ++i) {
        if (shares[i] <= 0) continue;
        widths[i] = int(left * shares[i] / quotas);
        given += widths[i];
    }
    // Rounding leftovers go to the last sharer.
    for (int i = int(children.size()) - 1; i >= 0; --i)
        if (shares[i] > 0) {
            widths[i] += left - given;
            break;
        }
    return widths;
}

int prv_containerHeight(SceneLayout& layout, QObject* node, int width) {
    auto* container = static_cast<Container*>(node);
    QMargins const padding = prv_padding(container);
    int const room = std::max(0, width - padding.left() - padding.right());
    QVector<Child> const children = prv_children(container);
    Flow const flow = prv_flow(container);
    int height = 0;
    if (flow == Flow::Right || flow == Flow::Left) {
        QVector<int> const widths = prv_rowWidths(layout, children, room);
        for (int i = 0; i < children.size(); ++i)
            height =
                std::max(height, layout.height(children[i].node, widths[i]) + children[i].top + children[i].bottom);
    } else {
        for (Child const& child : children) {
            int const across = prv_across(layout, child, 0, room, child.horizontal()).second;
            int const h = layout.height(child.node, across) + child.top + child.bottom;
            height = flow == Flow::Dock ? std::max(height, h) : height + h;
        }
    }
    return height + padding.top() + padding.bottom();
}

int prv_containerWidth(SceneLayout& layout, QObject* node) {
    auto* container = static_cast<Container*>(node);
    QMargins const padding = prv_padding(container);
    Flow const flow = prv_flow(container);
    int width = 0;
    for (Child const& child : prv_children(container)) {
        int const natural = layout.width(child.node);
        bool const row = flow == Flow::Right || flow == Flow::Left;
        // A child that takes what room it gets makes the container do so too.
        if (natural < 0 || (row && child.quota > 0)) return -1;
        int const w = natural + child.left + child.right;
        width = row ? width + w : std::max(width, w);
    }
    return width + padding.left() + padding.right();
}

bool prv_containerFills(SceneLayout& layout, QObject* node) {
    auto* container = static_cast<Container*>(node);
    Flow const flow = prv_flow(container);
    if (flow == Flow::Right || flow == Flow::Left) return false;
    for (Child const& child : prv_children(container))
        if (layout.fills(child.node)) return true;
    return false;
}

void prv_background(SceneLayout& layout, Container* container, QRect const& rect) {
    QVariant const background = container->background();
    ScenePainter& painter = layout.painter();
    if (background.canConvert<Color>() && background.value<Color>().isValid()) {
        painter.painter().fillRect(rect, QColor::fromRgba(background.value<Color>().argb()));
    } else if (background.canConvert<Image>()) {
        QUrl const source = background.value<Image>().source();
        QImage const image = painter.load(source);
        bool const corners = source.path().endsWith(QLatin1String(".amd"));
        painter.image(container, rect, image, corners ? ScenePainter::Fit::Corners : ScenePainter::Fit::Stretch,
                      ScenePainter::fileOf(source));
    }
}

void prv_drawColumn(SceneLayout& layout, Container* container, QVector<Child> const& children, QRect const& inner,
                    bool upwards) {
    QVector<int> heights;
    QVector<QPair<int, int>> across;
    int fixed = 0;
    float shares = 0;
    for (Child const& child : children) {
        across << prv_across(layout, child, inner.left(), inner.width(), child.horizontal());
        heights << layout.height(child.node, across.last().second);
        bool const shared = layout.fills(child.node) || child.quota > 0;
        if (shared)
            shares += child.quota > 0 ? child.quota : 1.0f;
        else
            fixed += heights.last();
        fixed += child.top + child.bottom;
    }
    int const room = std::max(0, inner.height() - fixed);
    int y = upwards ? inner.bottom() + 1 : inner.top();
    for (int i = 0; i < children.size(); ++i) {
        Child const& child = children[i];
        int height = heights[i];
        if (layout.fills(child.node))
            height = int(room * (child.quota > 0 ? child.quota : 1.0f) / shares);
        else if (child.quota > 0)
            height = std::max(height, int(room * child.quota / shares));
        if (upwards) y -= child.top + height + child.bottom;
        layout.draw(child.node, QRect(across[i].first, y + child.top, across[i].second, height),
                    reinterpret_cast<quintptr>(container));
        if (!upwards) y += child.top + height + child.bottom;
    }
}

void prv_drawRow(SceneLayout& layout, Container* container, QVector<Child> const& children, QRect const& inner,
                 bool leftwards) {
    QVector<int> const widths = prv_rowWidths(layout, children, inner.width());
    int x = leftwards ? inner.right() + 1 : inner.left();
    for (int i = 0; i < children.size(); ++i) {
        Child const& child = children[i];
        int const room = inner.height() - child.top - child.bottom;
        int height = layout.height(child.node, widths[i]);
        int y = inner.top() + child.top;
        if (child.vertical() == VerticalAlignment::Fill || layout.fills(child.node))
            height = room;
        else if (child.vertical() == VerticalAlignment::Center)
            y += (room - height) / 2;
        else if (child.vertical() == VerticalAlignment::Bottom)
            y += room - height;
        int const span = child.left + widths[i] + child.right;
        if (leftwards) x -= span;
        layout.draw(child.node, QRect(x + child.left, y, widths[i], std::max(0, height)),
                    reinterpret_cast<quintptr>(container));
        if (!leftwards) x += span;
    }
}

void prv_drawDock(SceneLayout& layout, QVector<Child> const& children, QRect const& inner) {
    for (Child const& child : children) {
        auto const [x, width] = prv_across(layout, child, inner.left(), inner.width(), child.horizontal());
        int const room = inner.height() - child.top - child.bottom;
        int height = layout.height(child.node, width);
        int y = inner.top() + child.top;
        if (child.vertical() == VerticalAlignment::Fill || layout.fills(child.node))
            height = room;
        else if (child.vertical() == VerticalAlignment::Center)
            y += (room - height) / 2;
        else if (child.vertical() == VerticalAlignment::Bottom)
            y += room - height;
        // Layered on purpose: no group.
        layout.draw(child.node, QRect(x, y, width, std::max(0, height)));
    }
}

void prv_containerDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* container = static_cast<Container*>(node);
    prv_background(layout, container, rect);
    QVector<Child> const children = prv_children(container);
    if (children.isEmpty()) return;
    QRect const inner = rect.marginsRemoved(prv_padding(container));
    layout.painter().pushClip(rect, false);
    switch (prv_flow(container)) {
    case Flow::Down: prv_drawColumn(layout, container, children, inner, false); break;
    case Flow::Up: prv_drawColumn(layout, container, children, inner, true); break;
    case Flow::Right: prv_drawRow(layout, container, children, inner, false); break;
    case Flow::Left: prv_drawRow(layout, container, children, inner, true); break;
    case Flow::Dock: prv_drawDock(layout, children, inner); break;
    }
    layout.painter().popClip();
}

// A custom control is its root.
Control* prv_root(QObject* node) { return static_cast<CustomControl*>(node)->root(); }

// Scroll views show their top, or where they were scrolled to; what goes on below is scrolled to.
int prv_scrollHeight(SceneLayout& layout, QObject* node, int width) {
    Control* content = static_cast<ScrollView*>(node)->content();
    return content ? layout.height(content, width) : 0;
}

// How much of the rect the on-screen keyboard covers from below.
int prv_underKeyboard(QRect const& rect) {
    int const keyboard = std::clamp(VirtualKeyboard::height(), 0, SceneRenderer::frameHeight / 2);
    if (keyboard <= 0) return 0;
    return std::clamp(rect.bottom() + 1 - (SceneRenderer::frameHeight - keyboard), 0, rect.height());
}

void prv_scrollDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* view = static_cast<ScrollView*>(node);
    Control* content = view->content();
    if (!content) return;
    layout.painter().pushClip(rect, true);
    int const height = std::max(rect.height(), layout.height(content, rect.width()));
    // A view the keyboard covers the foot of scrolls its end up above the keyboard, as a phone's does.
    int const offset = std::clamp(int(view->scrollPosition().y()), 0, height - rect.height() + prv_underKeyboard(rect));
    layout.draw(content, QRect(rect.left(), rect.top() - offset, rect.width(), height));
    layout.painter().popClip();
}

int prv_flexibleWidth(SceneLayout&, QObject*) { return -1; }
bool prv_alwaysFills(SceneLayout&, QObject*) { return true; }

}  // namespace

ControlKind containerKind() {
    return {&Container::staticMetaObject, prv_containerHeight, prv_containerWidth, prv_containerDraw,
            prv_containerFills};
}

ControlKind customControlKind() {
    return {&CustomControl::staticMetaObject,
            [](SceneLayout& layout, QObject* node, int width) { return layout.height(prv_root(node), width); },
            [](SceneLayout& layout, QObject* node) { return prv_root(node) ? layout.width(prv_root(node)) : 0; },
            [](SceneLayout& layout, QObject* node, QRect const& rect) { layout.draw(prv_root(node), rect); },
            [](SceneLayout& layout, QObject* node) { return layout.fills(prv_root(node)); }};
}

ControlKind scrollViewKind() {
    return {&ScrollView::staticMetaObject, prv_scrollHeight, prv_flexibleWidth, prv_scrollDraw, prv_alwaysFills};
}

}  // namespace wm::rillwork::detail
