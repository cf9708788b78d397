#include "platform/rillwork/driver/detail/ControlLabels.h"

#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/ScenePainter.h"

namespace wm::rillwork::detail {

namespace {

// In the order they are laid out: a container's own, else as made.
QList<QObject*> prv_shownControls(QObject const* parent) {
    QList<QObject*> all;
    if (auto const* container = qobject_cast<Container const*>(parent))
        for (int i = 0; i < container->count(); ++i) all << container->at(i);
    else
        all = parent->children();
    QList<QObject*> shown;
    for (QObject* child : all)
        if (qobject_cast<Control*>(child) && user::shown(child, parent)) shown << child;
    return shown;
}

QString prv_labelText(QObject const* node) {
    // As it draws it: rich text without its markup.
    if (auto const* label = qobject_cast<Label const*>(node))
        return SceneText::of(label->text(), label->textFormat()).plain().trimmed();
    if (auto const* header = qobject_cast<Header const*>(node)) return header->title().trimmed();
    if (qobject_cast<Container const*>(node)) {
        QList<QObject*> const held = prv_shownControls(node);
        if (!held.isEmpty() && !qobject_cast<Container const*>(held.first())) return prv_labelText(held.first());
    }
    return QString();
}

}  // namespace

bool sideways(QObject const* container) {
    auto const* held = qobject_cast<Container const*>(container);
    auto const* stack = held ? qobject_cast<StackLayout const*>(held->layout()) : nullptr;
    return stack && (stack->orientation() == LayoutOrientation::LeftToRight ||
                     stack->orientation() == LayoutOrientation::RightToLeft);
}

QString labelOf(QObject const* control, bool after) {
    QObject const* at = control;
    for (int level = 0; level < 4 && at; ++level) {
        QObject const* parent = at->parent();
        if (!parent || !qobject_cast<Control const*>(parent)) return QString();
        QList<QObject*> const siblings = prv_shownControls(parent);
        int const i = siblings.indexOf(const_cast<QObject*>(at));
        if (i > 0)
            if (QString const text = prv_labelText(siblings[i - 1]); !text.isEmpty()) return text;
        if (after && sideways(parent) && i >= 0 && i + 1 < siblings.size())
            if (QString const text = prv_labelText(siblings[i + 1]); !text.isEmpty()) return text;
        if (siblings.size() > 1) return QString();
        at = parent;
    }
    return QString();
}

}  // namespace wm::rillwork::detail
