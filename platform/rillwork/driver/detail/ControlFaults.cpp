#include "platform/rillwork/driver/detail/ControlFaults.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/detail/Refusals.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/ControlLabels.h"
#include "platform/rillwork/driver/detail/SceneFaults.h"
#include "platform/rillwork/driver/detail/SceneLayout.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"

#include <QDebug>
#include <QHash>
#include <QImageReader>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

namespace te = wm::extensions::rillwork::tokenentry;

// Antialiased edges may touch: a toast covers a control from this many pixels on.
constexpr int st_edgeSlack = 2;

bool prv_isInput(QObject const* node) {
    auto const* entry = qobject_cast<te::TokenEntry const*>(node);
    return qobject_cast<AbstractTextControl const*>(node) || (entry && entry->isEditable());
}

// What a user presses, types into or reads a code from: each must be drawn with a size, on the screen.

// Inside a list or a scroll view, what lies above or below the frame is a swipe away; a page does
// not scroll.
bool prv_scrollsInto(QObject const* node) {
    for (QObject const* at = node ? node->parent() : nullptr; at; at = at->parent())
        if (qobject_cast<ScrollView const*>(at) || qobject_cast<ListView const*>(at)) return true;
    return false;
}

// Where a control is drawn that no finger reaches or no eye sees: without a size, off the screen,
// cut away by what holds it; empty when it is none of these.
QString prv_misplaced(DrawnItem const& item, QRect const& frame) {
    QRect const& rect = item.rect;
    if (rect.width() <= 0 || rect.height() <= 0)
        return QStringLiteral("no size: %1 is drawn %2 × %3 at %4,%5")
            .arg(item.name)
            .arg(rect.width())
            .arg(rect.height())
            .arg(rect.x())
            .arg(rect.y());
    bool const beside = rect.right() < frame.left() || rect.left() > frame.right();
    bool const below = rect.bottom() < frame.top() || rect.top() > frame.bottom();
    if (beside || (below && !prv_scrollsInto(item.node)))
        return QStringLiteral("off the screen: %1 is drawn at %2").arg(item.name, rectText(rect));
    // Wholly above or below the view of a list or scroll view that holds it (the keyboard up over
    // a scroll view's foot), it is a swipe away too.
    bool const scrolledOut =
        prv_scrollsInto(item.node) && (rect.top() > item.clip.bottom() || rect.bottom() < item.clip.top());
    if ((rect & item.visible).isEmpty() && !scrolledOut)
        return QStringLiteral("cut away: %1 at %2 is hidden by what holds it").arg(item.name, rectText(rect));
    return QString();
}

// A button a user cannot tell from another: no text and no image, or an image that can't be shown.
QString prv_blankButton(SceneRenderer const& renderer, DrawnItem const& item) {
    if (auto const* button = qobject_cast<Button const*>(item.node);
        button && button->text().trimmed().isEmpty() && button->imageSource().isEmpty())
        return QStringLiteral("blank: %1 at %2 has neither text nor image").arg(item.name, rectText(item.rect));
    if (!qobject_cast<Button const*>(item.node) && !qobject_cast<ImageButton const*>(item.node) &&
        !qobject_cast<ImageToggleButton const*>(item.node))
        return QString();
    for (DrawnItem const& drawn : renderer.items())
        if (drawn.node == item.node && drawn.kind == DrawnItem::Image && drawn.placeholder)
            return QStringLiteral("blank: %1 at %2 shows a crossed box: its image %3 can't be shown")
                .arg(item.name, rectText(item.rect), drawn.file);
    // What a finger on it shows.
    if (auto const* button = qobject_cast<ImageButton const*>(item.node);
        button && !button->pressedImageSource().isEmpty() && !button->isPressed()) {
        QString const file = ScenePainter::fileOf(button->pressedImageSource());
        if (!QImageReader(file).canRead())
            return QStringLiteral(
                       "blank: %1 at %2 shows a crossed box while pressed: its pressed image %3 can't be "
                       "shown")
                .arg(item.name, rectText(item.rect), file);
    }
    return QString();
}

// A tab's or a bar action's icon that is a crossed box: the icon names a file that can't be shown.
QStringList prv_crossedIcons(SceneRenderer const& renderer) {
    QStringList faults;
    for (DrawnItem const& item : renderer.items())
        if (item.kind == DrawnItem::Image && item.placeholder &&
            (qobject_cast<Tab const*>(item.node) || qobject_cast<AbstractActionItem const*>(item.node)))
            faults << QStringLiteral("blank: %1 at %2 shows a crossed box: its icon %3 can't be shown")
                          .arg(item.name, rectText(item.rect), item.file);
    return faults;
}

// A picture shown with nothing to show (neither image nor source): the platform draws nothing
// there, where the page means a mark or a picture. Said once a view in the log too.
QStringList prv_blankImages(SceneRenderer const& renderer) {
    static QList<QPointer<QObject const>> st_logged;
    st_logged.removeAll(nullptr);
    QStringList faults;
    for (DrawnItem const& item : renderer.items()) {
        auto const* view = item.kind == DrawnItem::Control ? qobject_cast<ImageView const*>(item.node) : nullptr;
        if (!view || (view->showsImage() ? !view->image().isNull() : !view->imageSource().isEmpty())) continue;
        QString const fault = QStringLiteral("no picture: %1 at %2 is shown with neither image nor source")
                                  .arg(item.name, rectText(item.rect));
        if (!st_logged.contains(view)) {
            st_logged << view;
            qWarning().noquote() << QStringLiteral("rillwork: %1, which the stand-in refuses").arg(fault);
        }
        faults << fault;
    }
    return faults;
}

// A barcode view that draws no code.
QString prv_blankBarcode(SceneRenderer const& renderer, DrawnItem const& item) {
    if (!qobject_cast<multimedia::QrCodeView const*>(item.node) || item.rect.isEmpty()) return QString();
    for (DrawnItem const& drawn : renderer.items())
        if (drawn.node == item.node && drawn.kind == DrawnItem::Image && !drawn.placeholder) return QString();
    return QStringLiteral("blank barcode: %1 at %2 draws no code").arg(item.name, rectText(item.rect));
}

// The pages drawn: the active pane's top and each sheet's.
QList<Page*> prv_drawnPages(SceneRenderer const& renderer) {
    QList<Page*> pages;
    if (auto* pane = qobject_cast<NavigationPane*>(user::activePane()); pane && pane->top()) pages << pane->top();
    if (auto* page = qobject_cast<Page*>(user::activePane())) pages << page;
    for (AbstractDialog* open : AbstractDialog::openSheets())
        if (auto* sheet = qobject_cast<Sheet*>(open); sheet && sheet->content()) pages << sheet->content();
    QList<Page*> drawn;
    for (Page* page : pages)
        if (!renderer.rectOf(page).isNull()) drawn << page;
    return drawn;
}

QString prv_name(QObject const* node);

// "an action", "2 buttons".
QString prv_several(int count, QString const& one, QString const& many) {
    return count == 1 ? one : QStringLiteral("%1 %2").arg(count).arg(many);
}

// Two controls of one screen a user cannot tell apart: actions (bar, overflow, title bar) and
// buttons with one label. Buttons of a list's rows go by their row.
QStringList prv_twinLabels(SceneRenderer const& renderer) {
    QList<QObject*> screens;
    for (Page* page : prv_drawnPages(renderer)) screens << page;
    for (AbstractDialog* open : AbstractDialog::openSheets())
        if (qobject_cast<Dialog*>(open) && !renderer.rectOf(open).isNull()) screens << open;
    QStringList faults;
    for (QObject* screen : screens) {
        // Per label: its actions and its buttons.
        QHash<QString, QPair<int, int>> counts;
        QStringList order;
        auto const count = [&](QString const& label, bool action) {
            QString const title = label.trimmed();
            if (title.isEmpty()) return;
            if (!counts.contains(title)) order << title;
            (action ? counts[title].first : counts[title].second) += 1;
        };
        if (auto* page = qobject_cast<Page*>(screen)) {
            QList<AbstractActionItem*> actions;
            if (TitleBar* bar = page->titleBar()) actions << bar->dismissAction() << bar->acceptAction();
            actions += user::barActions(page);
            for (AbstractActionItem* action : actions)
                if (action && user::shown(action, page)) count(action->title(), true);
        }
        for (Button const* button : screen->findChildren<Button*>())
            if (SceneLayout::screenOf(button) == screen && !renderer.rectOf(button).isNull() &&
                user::shown(button, screen) && !SceneLayout::inRow(button))
                count(button->text(), false);
        for (QString const& title : order) {
            auto const [actions, buttons] = counts.value(title);
            if (actions + buttons < 2) continue;
            QStringList kinds;
            if (actions) kinds << prv_several(actions, QStringLiteral("an action"), QStringLiteral("actions"));
            if (buttons) kinds << prv_several(buttons, QStringLiteral("a button"), QStringLiteral("buttons"));
            faults << QStringLiteral("same label: %1 has %2 \"%3\"").arg(prv_name(screen), kinds.join(" and "), title);
        }
    }
    return faults;
}

// An action bar whose actions mix icons and none: those without read as another kind of control.
QStringList prv_mixedBars(SceneRenderer const& renderer) {
    QStringList faults;
    for (Page* page : prv_drawnPages(renderer)) {
        MultiSelectHandler const* choosing = user::choosing(page);
        QStringList with;
        QStringList without;
        for (AbstractActionItem* action : user::barActions(page)) {
            // A choosing's Cancel takes the place of back.
            if (renderer.rectOf(action).isNull() || (choosing && action == choosing->cancelAction())) continue;
            (action->imageSource().isEmpty() ? without : with) << QStringLiteral("\"%1\"").arg(action->title());
        }
        if (!with.isEmpty() && !without.isEmpty())
            faults << QStringLiteral("mixed icons: %1's bar shows %2 with an icon and %3 without")
                          .arg(prv_name(page), with.join(", "), without.join(", "));
    }
    return faults;
}

QString prv_hint(QObject const* node) {
    if (auto const* field = qobject_cast<AbstractTextControl const*>(node)) return field->hintText();
    if (auto const* entry = qobject_cast<te::TokenEntry const*>(node)) return entry->hintText();
    return QString();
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

// The words of a control that leaves the screen it is on.
bool prv_leaves(QString const& words) {
    static QRegularExpression const st_out(
        QStringLiteral("^(cancel|close|back|done|ok|skip|not now|dismiss|continue|no|exit)$"),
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

// A toast over a control of the screen in front that a user may press or type into now: the toast
// hides it, and takes the taps meant for it, until it ends.
QStringList prv_underToasts(SceneRenderer const& renderer, int front) {
    QStringList faults;
    for (system::SystemToast const* toast : system::SystemToast::shownToasts()) {
        QRect const over = renderer.rectOf(toast);
        if (over.isEmpty()) continue;
        for (DrawnItem const& item : renderer.items()) {
            if (item.kind != DrawnItem::Control || item.layer != front || !isInteractive(item.node)) continue;
            QRect const both = over & item.rect & item.clip;
            if (both.width() <= st_edgeSlack || both.height() <= st_edgeSlack || !user::enabled(item.node, nullptr))
                continue;
            faults << QStringLiteral("under the toast: %1 at %2 is covered by the toast \"%3\"")
                          .arg(item.name, rectText(item.rect), toast->body());
        }
    }
    return faults;
}

QString prv_name(QObject const* node) {
    QString kind = QString::fromLatin1(node->metaObject()->className());
    kind = kind.mid(kind.lastIndexOf(':') + 1);
    return node->objectName().isEmpty() ? kind : kind + QStringLiteral(" \"%1\"").arg(node->objectName());
}

// The screens a user may need to leave: open sheets and dialogs, and a page pushed on the pane in
// front without its back button.
// A dialog that only shows work running (a busy indicator, no button) closes itself when it ends.
bool prv_showsWorkOnly(AbstractDialog const* open) {
    auto const indicators = open->findChildren<ActivityIndicator*>();
    return qobject_cast<Dialog const*>(open) && open->findChildren<Button*>().isEmpty() &&
           open->findChildren<ImageButton*>().isEmpty() &&
           std::any_of(indicators.begin(), indicators.end(),
                       [](ActivityIndicator const* indicator) { return indicator->isRunning(); });
}

QList<QObject*> prv_leavable() {
    QList<QObject*> screens;
    for (AbstractDialog* open : AbstractDialog::openSheets())
        if (!prv_showsWorkOnly(open)) screens << open;
    if (auto* pane = qobject_cast<NavigationPane*>(user::activePane());
        pane && pane->count() > 1 && pane->top() && !pane->backButtonsVisible() && !pane->top()->navigationBackButton())
        screens << pane->top();
    return screens;
}

}  // namespace

bool isInteractive(QObject const* node) {
    return prv_isInput(node) || qobject_cast<Button const*>(node) || qobject_cast<ImageButton const*>(node) ||
           qobject_cast<AbstractToggleButton const*>(node) || qobject_cast<DropDown const*>(node) ||
           qobject_cast<SegmentedControl const*>(node) || qobject_cast<multimedia::QrCodeView const*>(node) ||
           qobject_cast<multimedia::Camera const*>(node);
}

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
        if (isInteractive(node) && !(prv_isInput(node) && item.rect.height() < minimumInputHeight)) {
            if (QString const misplaced = prv_misplaced(item, frame); !misplaced.isEmpty()) {
                faults << misplaced;
                continue;
            }
            for (QString const& fault : {prv_blankButton(renderer, item), prv_blankBarcode(renderer, item)})
                if (!fault.isEmpty()) faults << fault;
        }
        if (prv_isInput(node)) {
            if (item.rect.height() < minimumInputHeight) {
                faults << QStringLiteral("no height: %1 is laid out %2 px high").arg(at).arg(item.rect.height());
                continue;
            }
            if (prv_hint(node).trimmed().isEmpty() && labelOf(node, false).isEmpty())
                faults << QStringLiteral("unlabelled: %1 has neither hint nor label").arg(at);
            QPoint const centre = item.rect.center();
            bool const reachable =
                item.layer >= front && user::enabled(node, nullptr) && (item.clip & frame).contains(centre) &&
                std::none_of(toasts.begin(), toasts.end(), [&](QRect const& toast) { return toast.contains(centre); });
            if (!reachable) continue;
            QObject const* target = SceneInput::targetAt(renderer, centre);
            if (!target || !SceneLayout::within(target, node))
                faults << QStringLiteral("takes no typing: %1: a tap at its centre reaches %2")
                              .arg(at, target ? prv_name(target) : QStringLiteral("nothing"));
        } else if (prv_needsLabel(node) && !prv_ownLabel(node) &&
                   labelOf(node, qobject_cast<AbstractToggleButton const*>(node) != nullptr).isEmpty()) {
            faults << QStringLiteral("unlabelled: %1 has no label").arg(at);
        }
    }
    faults += prv_twinLabels(renderer);
    faults += prv_crossedIcons(renderer);
    faults += prv_blankImages(renderer);
    faults += prv_mixedBars(renderer);
    faults += prv_underToasts(renderer, front);
    for (QObject* screen : prv_leavable())
        if (!prv_wayOut(renderer, screen))
            faults << QStringLiteral("no way out: %1 has no back, cancel or close").arg(prv_name(screen));
    // What the screen in front asks and the stand-in refused: a user would not see it done.
    if (QObject const* shown = user::front())
        for (Refusal const& refusal : refusals())
            if (SceneLayout::within(refusal.owner, shown))
                faults << QStringLiteral("refused: %1 %2").arg(prv_name(refusal.owner), refusal.why);
    return faults;
}

}  // namespace wm::rillwork::detail
