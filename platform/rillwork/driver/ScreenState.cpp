#include "platform/rillwork/driver/ScreenState.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/Finger.h"
#include "platform/rillwork/driver/Reachable.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/SceneFaults.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/nfx.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>

namespace wm::rillwork::user {

namespace {

namespace te = wm::extensions::rillwork::tokenentry;

QRect const st_frame(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight);

// A number for each page, sheet and dialog seen, kept while it lives (a new one where another took
// its address).
int prv_id(QObject const* screen) {
    static QHash<QObject const*, QPair<QPointer<QObject>, int>> st_ids;
    static int st_next = 0;
    if (!screen) return 0;
    auto known = st_ids.find(screen);
    if (known != st_ids.end() && known->first) return known->second;
    st_ids.insert(screen, qMakePair(QPointer<QObject>(const_cast<QObject*>(screen)), ++st_next));
    return st_next;
}

// The page, sheet or dialog the object is on: its nearest page (a sheet's content), else its dialog.
QObject const* prv_screenOf(QObject const* object) {
    for (QObject const* at = object; at; at = at->parent())
        if (qobject_cast<Page const*>(at) || qobject_cast<AbstractDialog const*>(at)) return at;
    return nullptr;
}

QObject const* prv_frontScreen(QObject* front) {
    if (auto* sheet = qobject_cast<Sheet*>(front); sheet && sheet->content()) return sheet->content();
    return front;
}

bool prv_within(QObject const* node, QObject const* ancestor) {
    for (QObject const* at = node; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

// Where the scene's pages, sheets and dialogs are: every tab's pane (else the scene), then the open
// sheets and dialogs.
QList<QObject*> prv_roots() {
    QList<QObject*> roots;
    if (TabbedPane* tabbed = tabs()) {
        for (int i = 0; i < tabbed->count(); ++i)
            if (tabbed->at(i)->content()) roots << tabbed->at(i)->content();
    } else if (auto* application = Application::instance(); application && application->scene()) {
        roots << application->scene();
    }
    for (AbstractDialog* open : AbstractDialog::openSheets()) roots << open;
    return roots;
}

// The navigation pane the page is on top of, if one is: its bar's back goes back from it.
NavigationPane* prv_paneBelow(Page* page) {
    for (QObject* root : prv_roots())
        if (auto* pane = qobject_cast<NavigationPane*>(root); pane && pane->top() == page) return pane;
    return nullptr;
}

// Every control of the scene that takes typed text, in tree order.
QList<Control*> prv_textControls() {
    QList<Control*> found;
    for (QObject* root : prv_roots()) {
        QList<Control*> controls = root->findChildren<Control*>();
        if (auto* control = qobject_cast<Control*>(root)) controls.prepend(control);
        for (Control* control : controls)
            if (VirtualKeyboard::takesText(control) && !found.contains(control)) found << control;
    }
    return found;
}

// Empty when the field's cursor is drawn wholly in sight (within what holds the field, on the
// screen, above the keyboard, under nothing else), else why not.
QString prv_cursor(Control const* field, SceneRenderer const& renderer) {
    QRect const caret = renderer.caretOf(field);
    if (caret.isNull()) return QStringLiteral("it draws no cursor");
    // What holds the field leaves what of it visible, and on which layer it is drawn.
    QRect clip = st_frame;
    int layer = 0;
    for (detail::DrawnItem const& item : renderer.items())
        if (item.node == field && item.kind == detail::DrawnItem::Control) {
            clip = item.clip;
            layer = item.layer;
        }
    QRect const seen = caret & clip & st_frame;
    if (seen != caret)
        return QStringLiteral("its cursor at %1 is cut away by what holds it (seen: %2)")
            .arg(detail::rectText(caret), detail::rectText(seen));
    QRect const keyboard = renderer.keyboardArea();
    if (!keyboard.isEmpty() && caret.bottom() >= keyboard.top())
        return QStringLiteral("its cursor at %1 is under the keyboard at %2")
            .arg(detail::rectText(caret), detail::rectText(keyboard));
    detail::DrawnItem const* top = SceneInput::topAt(renderer, caret.center(), 0);
    if (top && top->layer > layer && !prv_within(top->node, field))
        return QStringLiteral("its cursor at %1 is under %2").arg(detail::rectText(caret), top->name);
    return QString();
}

// Whether the control heads a list (its leading visual) that was swiped past it: a swipe back
// brings it.
bool prv_swipedPast(QObject const* control, Finger const& finger) {
    for (QObject const* at = control; at; at = at->parent())
        if (auto* list = qobject_cast<ListView*>(at->parent()); list && list->leadingVisual() == at)
            return finger.swipeable(list) && !finger.renderer().listShows(list, false);
    return false;
}

QJsonValue prv_field(Control* field, QObject* front, Finger& finger) {
    if (!field) return QJsonValue::Null;
    QString const why = finger.reachable(field, nullptr);
    // Swiped out of sight in what holds it, it is a swipe away, its cursor with it.
    bool const away = !why.isEmpty() && (finger.swipeableTo(field) || prv_swipedPast(field, finger));
    return QJsonObject{{"label", controlLabel(field)},
                       {"name", Finger::nameOf(field)},
                       {"screen", prv_id(prv_screenOf(field))},
                       {"shown", shown(field, nullptr)},
                       {"inFront", prv_within(field, front)},
                       {"focused", field->isFocused()},
                       {"away", away},
                       {"why", away ? QString() : why},
                       {"cursor", away || !why.isEmpty() ? QString() : prv_cursor(field, finger.renderer())}};
}

// Why a tap does not reach the page's overflow marker: what lies on it, else that it is not drawn.
QString prv_overflowWhy(Page const* page, SceneRenderer const& renderer) {
    for (detail::DrawnItem const& item : renderer.items())
        if (item.node == page && item.kind == detail::DrawnItem::Text && item.shown == QStringLiteral("⋮")) {
            detail::DrawnItem const* top = SceneInput::topAt(renderer, (item.rect & st_frame).center(), 0);
            return QStringLiteral("it is in the overflow menu, whose marker at %1 is under %2")
                .arg(detail::rectText(item.rect), top ? top->name : QStringLiteral("nothing"));
        }
    return QStringLiteral("it is in the overflow menu, whose marker is not drawn");
}

// Whether the tabs' sidebar lies over the pages (open sheets lie over it).
bool prv_sidebarOpen() {
    TabbedPane const* tabbed = AbstractDialog::openSheets().isEmpty() ? tabs() : nullptr;
    return tabbed && tabbed->sidebarState() != SidebarState::Hidden;
}

QJsonArray prv_actions(QObject* front, Finger& finger) {
    QJsonArray actions;
    // A system dialog in front takes every press, as the tabs' sidebar open over the pages does: the
    // page's actions wait under it.
    if (!system::SystemDialog::shownDialogs().isEmpty() || prv_sidebarOpen()) return actions;
    auto* sheet = qobject_cast<Sheet*>(front);
    Page* page = sheet ? sheet->content() : qobject_cast<Page*>(front);
    if (!page) return actions;
    auto const add = [&](QString const& label, QObject const* action, QString const& why) {
        actions.append(QJsonObject{{"label", label}, {"name", Finger::nameOf(action)}, {"why", why}});
    };
    // The bar's back, where the page's pane goes back from it.
    NavigationPane* pane = prv_paneBelow(page);
    if (pane && pane->count() > 1 && pane->backButtonsVisible() && !choosing(page)) {
        ActionItem* own = page->navigationBackButton();
        QObject const* back = own ? static_cast<QObject*>(own) : pane;
        if (enabled(back, nullptr) && (!own || shown(own, page)))
            add(own && !own->title().trimmed().isEmpty() ? own->title() : QStringLiteral("Back"), back,
                finger.reachable(back, nullptr));
    }
    if (TitleBar* bar = page->titleBar())
        for (ActionItem* action : {bar->dismissAction(), bar->acceptAction()})
            if (action && shown(action, page) && enabled(action, nullptr))
                add(action->title(), action, finger.reachable(action, nullptr));
    bool const overflow = finger.overflowReachable(page);
    for (AbstractActionItem* action : barActions(page)) {
        if (!action || !shown(action, page) || !enabled(action, page)) continue;
        QString why;
        if (!finger.renderer().rectOf(action).isNull())
            why = finger.reachable(action, nullptr);
        else if (!overflow)
            why = prv_overflowWhy(page, finger.renderer());
        add(action->title(), action, why);
    }
    return actions;
}

// A text control's text as the user typed it: a recipients field's tokens, then what is typed on
// its line.
QString prv_typed(Control const* control) {
    if (auto const* field = qobject_cast<AbstractTextControl const*>(control)) return field->text();
    auto const* entry = qobject_cast<te::TokenEntry const*>(control);
    if (!entry) return QString();
    QStringList parts;
    for (te::TokenData const* token : entry->tokens()) parts << token->title();
    if (!entry->query().isEmpty()) parts << entry->query();
    return parts.join(QStringLiteral("; "));
}

QJsonObject prv_screen(QObject const* screen) {
    QString document = QmlDocument::documentOf(screen);
    if (document.isEmpty() && screen) document = QmlDocument::documentOf(screen->parent());
    auto const* page = qobject_cast<Page const*>(screen);
    QString title = page && page->titleBar() ? page->titleBar()->title() : QString();
    if (title.isEmpty() && screen) title = shownTexts(screen, false).value(0);
    return QJsonObject{{"id", prv_id(screen)},
                       {"document", document},
                       {"objectName", screen ? screen->objectName() : QString()},
                       {"title", title}};
}

}  // namespace

QJsonObject screenState(QObject* front, Finger& finger) {
    SceneRenderer const& renderer = finger.renderer();
    Control* focused = nullptr;
    QJsonArray fields;
    QJsonArray screens;
    QList<QObject const*> listed;
    for (Control* control : prv_textControls()) {
        if (control->isFocused()) focused = control;
        auto const* field = qobject_cast<AbstractTextControl const*>(control);
        if (field && field->inputMode() == TextInputMode::Password) continue;
        QObject const* screen = prv_screenOf(control);
        if (!listed.contains(screen)) {
            listed << screen;
            screens.append(prv_screen(screen));
        }
        fields.append(QJsonObject{{"screen", prv_id(screen)},
                                  {"label", controlLabel(control)},
                                  {"shown", shown(control, nullptr)},
                                  {"text", prv_typed(control)}});
    }
    QObject const* frontScreen = prv_frontScreen(front);
    if (frontScreen && !listed.contains(frontScreen)) screens.append(prv_screen(frontScreen));
    return QJsonObject{{"keyboard", renderer.keyboardArea().height()},
                       {"keyboardField", prv_field(VirtualKeyboard::field(), front, finger)},
                       {"focused", prv_field(focused, front, finger)},
                       {"hideRequests", wm::AbstractNfxEventHandler::keyboardHideRequests()},
                       {"front", prv_id(frontScreen)},
                       {"sidebar", prv_sidebarOpen()},
                       {"actions", prv_actions(front, finger)},
                       {"fields", fields},
                       {"screens", screens},
                       {"faults", QJsonArray::fromStringList(renderer.faults())}};
}

}  // namespace wm::rillwork::user
