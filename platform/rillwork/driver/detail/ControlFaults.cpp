#include "platform/rillwork/driver/detail/ControlFaults.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/SceneFaults.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"

#include <QRegularExpression>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

namespace te = wm::extensions::rillwork::tokenentry;

bool prv_isInput(QObject const* node) {
    return qobject_cast<AbstractTextControl const*>(node) || qobject_cast<te::TokenEntry const*>(node);
}

QString prv_hint(QObject const* node) {
    if (auto const* field = qobject_cast<AbstractTextControl const*>(node)) return field->hintText();
    if (auto const* entry = qobject_cast<te::TokenEntry const*>(node)) return entry->hintText();
    return QString();
}

// In the order they are laid out: a container's own, else as made.
QList<QObject*> prv_shownControls(QObject const* parent);

// A label, a header, or a container that starts with one (an item's name with its details under it).
bool prv_labels(QObject const* node) {
    if (auto const* label = qobject_cast<Label const*>(node)) return !label->text().trimmed().isEmpty();
    if (auto const* header = qobject_cast<Header const*>(node)) return !header->title().trimmed().isEmpty();
    if (qobject_cast<Container const*>(node)) {
        QList<QObject*> const held = prv_shownControls(node);
        return !held.isEmpty() && !qobject_cast<Container const*>(held.first()) && prv_labels(held.first());
    }
    return false;
}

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

bool prv_sideways(QObject const* container) {
    auto const* held = qobject_cast<Container const*>(container);
    auto const* stack = held ? qobject_cast<StackLayout const*>(held->layout()) : nullptr;
    return stack && (stack->orientation() == LayoutOrientation::LeftToRight ||
                     stack->orientation() == LayoutOrientation::RightToLeft);
}

// A label just before the control (or, for a toggle, just after it on its line), or so beside the
// wrappers that hold only it.
bool prv_labelled(QObject const* control, bool after) {
    QObject const* at = control;
    for (int level = 0; level < 4 && at; ++level) {
        QObject const* parent = at->parent();
        if (!parent || !qobject_cast<Control const*>(parent)) return false;
        QList<QObject*> const siblings = prv_shownControls(parent);
        int const i = siblings.indexOf(const_cast<QObject*>(at));
        if (i > 0 && prv_labels(siblings[i - 1])) return true;
        if (after && prv_sideways(parent) && i >= 0 && i + 1 < siblings.size() && prv_labels(siblings[i + 1]))
            return true;
        if (siblings.size() > 1) return false;
        at = parent;
    }
    return false;
}

// What a control says of itself that names it to the user.
bool prv_ownLabel(QObject const* node) {
    if (auto const* check = qobject_cast<CheckBox const*>(node)) return !check->text().trimmed().isEmpty();
    if (auto const* drop = qobject_cast<DropDown const*>(node)) return !drop->title().trimmed().isEmpty();
    return false;
}

bool prv_needsLabel(QObject const* node) {
    return (qobject_cast<AbstractToggleButton const*>(node) && !qobject_cast<ImageToggleButton const*>(node)) ||
           qobject_cast<DropDown const*>(node);
}

bool prv_within(QObject const* node, QObject const* ancestor) {
    for (QObject const* at = node; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

// The words of a control that leaves the screen it is on.
bool prv_leaves(QString const& words) {
    static QRegularExpression const st_out(
        QStringLiteral("^(cancel|close|back|done|ok|skip|not now|dismiss|continue|no)$"),
        QRegularExpression::CaseInsensitiveOption);
    return st_out.match(words.trimmed()).hasMatch();
}

// A shown action or button under the root that leaves it: a title bar's dismiss action drawn, a
// page's action (on its bar or in its overflow menu) or a button saying so.
bool prv_wayOut(SceneRenderer const& renderer, QObject* root) {
    for (TitleBar const* bar : root->findChildren<TitleBar*>())
        if (bar->dismissAction() && !renderer.rectOf(bar->dismissAction()).isNull()) return true;
    for (AbstractActionItem const* action : root->findChildren<AbstractActionItem*>())
        if (user::shown(action, root) && user::enabled(action, root) && prv_leaves(action->title())) return true;
    for (Button const* button : root->findChildren<Button*>())
        if (user::shown(button, root) && !renderer.rectOf(button).isNull() && prv_leaves(button->text())) return true;
    for (ImageButton const* button : root->findChildren<ImageButton*>())
        if (!renderer.rectOf(button).isNull() &&
            button->objectName().contains(QRegularExpression(QStringLiteral("close|cancel|back|dismiss"),
                                                             QRegularExpression::CaseInsensitiveOption)))
            return true;
    return false;
}

QString prv_name(QObject const* node) {
    QString kind = QString::fromLatin1(node->metaObject()->className());
    kind = kind.mid(kind.lastIndexOf(':') + 1);
    return node->objectName().isEmpty() ? kind : kind + QStringLiteral(" \"%1\"").arg(node->objectName());
}

// The screens a user may need to leave: open sheets and dialogs, and a page pushed on the pane in
// front without its back button.
QList<QObject*> prv_leavable() {
    QList<QObject*> screens;
    for (AbstractDialog* open : AbstractDialog::openSheets()) screens << open;
    if (auto* pane = qobject_cast<NavigationPane*>(user::activePane());
        pane && pane->count() > 1 && pane->top() && !pane->backButtonsVisible() && !pane->top()->navigationBackButton())
        screens << pane->top();
    return screens;
}

}  // namespace

QStringList controlFaults(SceneRenderer const& renderer) {
    QStringList faults;
    QList<QRect> toasts;
    for (system::SystemToast* toast : system::SystemToast::shownToasts()) {
        toasts << renderer.rectOf(toast);
        qint64 const late = toast->shownFor() - toast->timeout();
        if (late > toastSlackMs)
            faults << QStringLiteral("stale toast: \"%1\" is drawn %2 ms past its time-out of %3 ms")
                          .arg(toast->body())
                          .arg(late)
                          .arg(toast->timeout());
    }
    int const front = int(AbstractDialog::openSheets().size() + system::SystemDialog::shownDialogs().size());
    QRect const frame(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight);
    for (DrawnItem const& item : renderer.items()) {
        if (item.kind != DrawnItem::Control || !item.node) continue;
        QObject const* node = item.node;
        QString const at = QStringLiteral("%1 at %2").arg(item.name, rectText(item.rect));
        if (prv_isInput(node)) {
            if (item.rect.height() < minimumInputHeight) {
                faults << QStringLiteral("no height: %1 is laid out %2 px high").arg(at).arg(item.rect.height());
                continue;
            }
            if (prv_hint(node).trimmed().isEmpty() && !prv_labelled(node, false))
                faults << QStringLiteral("unlabelled: %1 has neither hint nor label").arg(at);
            QPoint const centre = item.rect.center();
            bool const reachable =
                item.layer >= front && user::enabled(node, nullptr) && (item.clip & frame).contains(centre) &&
                std::none_of(toasts.begin(), toasts.end(), [&](QRect const& toast) { return toast.contains(centre); });
            if (!reachable) continue;
            QObject const* target = SceneInput::targetAt(renderer, centre);
            if (!target || !prv_within(target, node))
                faults << QStringLiteral("takes no typing: %1: a tap at its centre reaches %2")
                              .arg(at, target ? prv_name(target) : QStringLiteral("nothing"));
        } else if (prv_needsLabel(node) && !prv_ownLabel(node) &&
                   !prv_labelled(node, qobject_cast<AbstractToggleButton const*>(node))) {
            faults << QStringLiteral("unlabelled: %1 has no label").arg(at);
        }
    }
    for (QObject* screen : prv_leavable())
        if (!prv_wayOut(renderer, screen))
            faults << QStringLiteral("no way out: %1 has no back, cancel or close").arg(prv_name(screen));
    return faults;
}

}  // namespace wm::rillwork::detail
