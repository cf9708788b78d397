#include "platform/rillwork/driver/SceneInput.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextEditMenu.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/PickerWheels.h"
#include "platform/rillwork/driver/detail/SceneKeyboard.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/Clipboard.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <algorithm>

namespace wm::rillwork {

namespace {

namespace te = wm::extensions::rillwork::tokenentry;

QString const st_overflowMarker = QStringLiteral("⋮");

// Sheets, dialogs and system dialogs cover what is under them; toasts do not.
int prv_lowestReachableLayer() {
    return int(AbstractDialog::openSheets().size() + system::SystemDialog::shownDialogs().size());
}

// Where a drawn thing takes taps: a tab or bar action its whole slot, anything else what it drew.
QRect prv_area(SceneRenderer const& renderer, detail::DrawnItem const& item) {
    QRect area = item.rect;
    if (qobject_cast<Tab const*>(item.node) || qobject_cast<TabbedPane const*>(item.node) ||
        qobject_cast<AbstractActionItem const*>(item.node))
        area |= renderer.rectOf(item.node);
    return area & item.clip;
}

bool prv_isOverflowMarker(detail::DrawnItem const& item) {
    return item.kind == detail::DrawnItem::Text && qobject_cast<Page const*>(item.node) &&
           item.shown == st_overflowMarker;
}

// Opens what a link names, as the platform's active text does: an invocation of no target.
bool prv_open(QUrl const& link) {
    static system::InvokeManager* const st_invoker = new system::InvokeManager;
    system::InvokeRequest request;
    request.setAction(QStringLiteral("wm.action.OPEN"));
    request.setUri(link);
    system::InvokeReply* reply = st_invoker->invoke(request);
    QObject::connect(reply, &system::InvokeReply::finished, reply, &QObject::deleteLater);
    return true;
}

QObject* prv_tappable(QObject* node) {
    for (QObject* at = node; at; at = at->parent()) {
        // A navigation pane draws only its back.
        if (qobject_cast<NavigationPane*>(at) || qobject_cast<Tab*>(at) || qobject_cast<TabbedPane*>(at) ||
            qobject_cast<AbstractActionItem*>(at) || qobject_cast<AbstractShortcut*>(at) || qobject_cast<Button*>(at) ||
            qobject_cast<ImageButton*>(at) || qobject_cast<AbstractToggleButton*>(at) || qobject_cast<Option*>(at) ||
            qobject_cast<DropDown*>(at) || qobject_cast<DateTimePicker*>(at) ||
            qobject_cast<AbstractTextControl*>(at) || qobject_cast<system::SystemUiButton*>(at))
            return at;
        // A token entry takes typing while it is editable; else a tap on it reaches nothing.
        if (auto* entry = qobject_cast<te::TokenEntry*>(at)) return entry->isEditable() ? at : nullptr;
        // A completion offered under a token entry's query.
        if (auto* completion = qobject_cast<te::TokenData*>(at); completion && completion->parent())
            if (auto* entry = qobject_cast<te::TokenEntry*>(completion->parent()->parent());
                entry && entry->completions().contains(completion))
                return at;
        if (auto* toast = qobject_cast<system::SystemToast*>(at)) return toast->button() ? toast : nullptr;
        if (auto* list = qobject_cast<ListView*>(at->parent()); list && !user::rowPath(list, at).isEmpty()) return at;
        if (at->findChild<TapHandler*>(QString(), Qt::FindDirectChildrenOnly)) return at;
        if (auto* node = qobject_cast<VisualNode*>(at); node && node->takesTouches() && !qobject_cast<ListView*>(at))
            return at;
        // A page's own area is no control; neither is what lies beyond it.
        if (qobject_cast<Page*>(at) || qobject_cast<AbstractDialog*>(at)) return nullptr;
    }
    return nullptr;
}

// What hears the touches of a finger at the point: what takes touches of what is drawn topmost
// there and of what holds it, up to its page or dialog, innermost first. The thing drawn there
// hears them at the target, what holds it as they bubble up; a node that lets touches pass hears
// none itself.
struct Touched {
    QPointer<VisualNode> node;
    int phase;
};

QList<Touched> prv_touched(detail::DrawnItem const* top) {
    QList<Touched> touched;
    for (QObject* at = top ? const_cast<QObject*>(top->node) : nullptr; at; at = at->parent()) {
        if (auto* node = qobject_cast<VisualNode*>(at);
            node && node->takesTouches() && node->touchPropagationMode() == TouchPropagationMode::Full)
            touched << Touched{node, at == top->node ? PropagationPhase::AtTarget : PropagationPhase::Bubbling};
        if (qobject_cast<Page*>(at) || qobject_cast<AbstractDialog*>(at) || !qobject_cast<UIObject*>(at)) break;
    }
    return touched;
}

void prv_send(QList<Touched> const& touched, int type, QPoint const& point) {
    for (Touched const& each : touched)
        if (each.node) each.node->sendTouch(type, float(point.x()), float(point.y()), each.phase);
}

// What a drag up or down from the point moves, as a finger's does: the innermost list (one under
// another) or scroll view holding what is drawn topmost there; null for none.
QObject* prv_draggable(detail::DrawnItem const* top) {
    for (QObject* at = top ? const_cast<QObject*>(top->node) : nullptr; at; at = at->parent()) {
        if (auto* list = qobject_cast<ListView*>(at)) {
            auto const* stack = qobject_cast<StackListLayout const*>(list->layout());
            bool const sideways = stack && (stack->orientation() == LayoutOrientation::LeftToRight ||
                                            stack->orientation() == LayoutOrientation::RightToLeft);
            if (!sideways) return list;
        }
        if (qobject_cast<ScrollView*>(at)) return at;
        if (qobject_cast<Page*>(at) || qobject_cast<AbstractDialog*>(at)) break;
    }
    return nullptr;
}

// Moves what a finger drags as the finger goes: its content follows the finger, from where the
// picture shows it, never past its ends.
class Dragged {
public:
    Dragged(SceneRenderer const& renderer, QObject* draggable) {
        m_list = qobject_cast<ListView*>(draggable);
        m_view = qobject_cast<ScrollView*>(draggable);
        if (m_list) {
            QRect const view = renderer.rectOf(m_list);
            QList<QPair<int, QRect>> const drawn = SceneInput::heldRows(renderer, m_list);
            // A list that shows all its rows has nowhere to go.
            if (drawn.isEmpty() || (renderer.listShows(m_list, false) && renderer.listShows(m_list, true))) {
                m_list = nullptr;
            } else {
                // The rows at either edge: the one the finger's way brings across the view is held.
                for (auto const& [row, rect] : {drawn.first(), drawn.last()})
                    m_edges << qMakePair(m_list->pathAt(row), rect.top() - view.top());
            }
        } else if (m_view && m_view->content()) {
            m_from = m_view->scrollPosition();
            m_most = std::max(0, renderer.rectOf(m_view->content()).height() - renderer.rectOf(m_view).height());
        } else {
            m_view = nullptr;
        }
    }
    bool moves() const { return m_list || m_view; }
    // The finger moved that far down (up when negative) since it went down.
    void follow(int down) {
        if (m_list) {
            if (!m_scrolling) m_list->setUserScrolling(m_scrolling = true);
            auto const& [anchor, top] = down < 0 ? m_edges.last() : m_edges.first();
            m_list->scrollToItemTop(anchor, top + down);
        } else if (m_view) {
            m_view->scrollToPoint(float(m_from.x()), float(std::clamp(int(m_from.y()) - down, 0, m_most)));
        }
    }
    // The finger lifted.
    void release() {
        if (m_list && m_scrolling) m_list->setUserScrolling(false);
    }

private:
    QPointer<ListView> m_list;
    QPointer<ScrollView> m_view;
    // The first row drawn and the last, each with its top below the view's.
    QList<QPair<QVariantList, int>> m_edges;
    QPointF m_from;
    int m_most = 0;
    bool m_scrolling = false;
};

// The system dialog holding the button, and the result its tap gives.
void prv_finishDialog(system::SystemUiButton* button) {
    for (system::SystemDialog* dialog : system::SystemDialog::shownDialogs()) {
        if (button == dialog->confirmButton())
            system::SystemDialog::finish(dialog, system::SystemUiResult::ConfirmButtonSelection);
        else if (button == dialog->cancelButton())
            system::SystemDialog::finish(dialog, system::SystemUiResult::CancelButtonSelection);
    }
}

}  // namespace

detail::DrawnItem const* SceneInput::topAt(SceneRenderer const& renderer, QPoint const& point, int lowest) {
    if (lowest < 0) lowest = prv_lowestReachableLayer();
    detail::DrawnItem const* top = nullptr;
    // A row's record comes after what the row drew and covers none of it.
    for (detail::DrawnItem const& item : renderer.items())
        if (item.kind != detail::DrawnItem::Row && !item.passes && item.layer >= lowest &&
            (!top || item.layer >= top->layer) && prv_area(renderer, item).contains(point))
            top = &item;
    return top;
}

QObject* SceneInput::targetAt(SceneRenderer const& renderer, QPoint const& point) {
    detail::DrawnItem const* top = topAt(renderer, point);
    if (!top || !top->node) return nullptr;
    auto* node = const_cast<QObject*>(top->node);
    // An active text's link is its text's own: a tap opens it, and reaches nothing around it.
    QObject* target = prv_isOverflowMarker(*top) || top->link.isValid() ? node : prv_tappable(node);
    return target && user::enabled(target, nullptr) ? target : nullptr;
}

bool SceneInput::tap(SceneRenderer const& renderer, QPoint const& point) {
    if (m_menuPage) {
        // An open menu takes the tap: its action, else it closes.
        QList<QPair<AbstractActionItem*, QRect>> const rows = menu();
        m_menuPage = nullptr;
        for (auto const& [action, rect] : rows)
            if (rect.contains(point) && user::enabled(action, nullptr)) return user::press(action);
        return true;
    }
    if (detail::DrawnItem const* top = topAt(renderer, point); top && top->node == detail::keyboardNode())
        return prv_typeKey(renderer, point);
    QObject* target = targetAt(renderer, point);
    // A field's menu takes a tap on what it offers; any other closes it.
    if (auto* action = qobject_cast<ActionItem*>(target);
        !action || !TextEditMenu::instance()->actions().contains(action))
        TextEditMenu::instance()->close();
    // A token's open menu takes the tap too: its action, else it closes; one the screen in front
    // does not hold any more just closes.
    if (te::TokenEntry* entry = te::TokenEntry::withMenu();
        entry && !entry->menu().contains(qobject_cast<AbstractActionItem*>(target))) {
        entry->closeMenu();
        QObject const* front = user::front();
        for (QObject const* at = entry; at; at = at->parent())
            if (at == front) return true;
    }
    detail::DrawnItem const* top = topAt(renderer, point);
    bool const activeLink = target && top && top->link.isValid();
    QUrl const link = activeLink ? top->link : QUrl();
    // The finger goes down and lifts where it taps: what takes touches there hears them first.
    QList<Touched> const touched = prv_touched(top);
    QPointer<QObject> const aimed = target;
    prv_send(touched, TouchType::Down, point);
    prv_send(touched, TouchType::Up, point);
    if (activeLink) return prv_open(link);
    if (!target) {
        // A tap outside any field and anything that takes it lowers the keyboard, as on a phone:
        // the field it is up for gives up the focus.
        if (VirtualKeyboard::field()) prv_unfocus();
        return !touched.isEmpty();
    }
    // What the touches took away is not there to tap.
    if (!aimed) return true;
    bool const heard = std::any_of(touched.begin(), touched.end(), [&](Touched const& t) { return t.node == aimed; });
    return prv_act(target, renderer, point, heard);
}

bool SceneInput::longPress(SceneRenderer const& renderer, QPoint const& point) {
    m_menuPage = nullptr;
    // One menu at a time: a token's, or a text field's.
    if (te::TokenData* token = tokenAt(renderer, point)) {
        TextEditMenu::instance()->close();
        return static_cast<te::TokenEntry*>(token->parent())->longPress(token);
    }
    if (te::TokenEntry* entry = te::TokenEntry::withMenu()) entry->closeMenu();
    auto* field = qobject_cast<AbstractTextControl*>(targetAt(renderer, point));
    if (!field) return false;
    prv_focus(field);
    return TextEditMenu::instance()->open(field);
}

te::TokenData* SceneInput::tokenAt(SceneRenderer const& renderer, QPoint const& point) {
    detail::DrawnItem const* top = topAt(renderer, point);
    for (QObject* at = top ? const_cast<QObject*>(top->node) : nullptr; at; at = at->parent())
        if (auto* token = qobject_cast<te::TokenData*>(at)) {
            auto* entry = qobject_cast<te::TokenEntry*>(token->parent());
            return entry && entry->tokens().contains(token) && user::enabled(entry, nullptr) ? token : nullptr;
        }
    return nullptr;
}

bool SceneInput::paste() {
    QString const text = QString::fromUtf8(system::Clipboard().value(QStringLiteral("text/plain")));
    Control* focus = focused();
    if (auto* entry = qobject_cast<te::TokenEntry*>(focus); entry && !text.isEmpty()) {
        entry->typeQuery(entry->query() + text);
        return true;
    }
    auto* field = qobject_cast<AbstractTextControl*>(focus);
    return field && field->paste();
}

void SceneInput::press(SceneRenderer const& renderer, QPoint const& point) {
    release();
    if (m_menuPage) return;
    m_pressed = qobject_cast<ImageButton*>(targetAt(renderer, point));
    if (m_pressed) m_pressed->setPressed(true);
}

void SceneInput::release() {
    if (m_pressed) m_pressed->setPressed(false);
    m_pressed = nullptr;
}

bool SceneInput::drag(SceneRenderer const& renderer, QPoint const& from, QPoint const& to) {
    release();
    m_menuPage = nullptr;
    detail::DrawnItem const* top = topAt(renderer, from);
    QList<Touched> const touched = prv_touched(top);
    prv_send(touched, TouchType::Down, from);
    // A peek, as the page in front lets it once the finger is down.
    QPoint const moved = to - from;
    if (moved.x() > 0 && moved.x() > std::abs(moved.y())) {
        QObject* front = user::front();
        auto* sheet = qobject_cast<Sheet*>(front);
        auto* page = qobject_cast<Page*>(front);
        auto* pane = page ? qobject_cast<NavigationPane*>(page->parent()) : nullptr;
        bool const peeks =
            sheet ? sheet->peekEnabled() : pane && pane->count() > 1 && pane->top() == page && pane->isPeekEnabled();
        if (peeks) {
            prv_send(touched, TouchType::Cancel, to);
            if (pane && moved.x() > SceneRenderer::frameWidth / 2) return user::goBack().isEmpty();
            return true;
        }
    }
    // Up or down, the list or scroll view under the finger goes with it.
    Dragged dragged(renderer, std::abs(moved.y()) > std::abs(moved.x()) ? prv_draggable(top) : nullptr);
    constexpr int st_steps = 8;
    for (int step = 1; step <= st_steps; ++step) {
        QPoint const at = from + moved * step / st_steps;
        prv_send(touched, TouchType::Move, at);
        dragged.follow(at.y() - from.y());
    }
    prv_send(touched, TouchType::Up, to);
    dragged.release();
    return !touched.isEmpty() || dragged.moves();
}

bool SceneInput::prv_act(QObject* target, SceneRenderer const& renderer, QPoint const& point, bool heard) {
    if (auto* page = qobject_cast<Page*>(target)) {
        m_menuPage = page;
        m_menuActions.clear();
        for (AbstractActionItem* action : user::barActions(page))
            if (renderer.rectOf(action).isNull()) m_menuActions << action;
        for (detail::DrawnItem const& item : renderer.items())
            if (item.node == page && prv_isOverflowMarker(item) && item.rect.contains(point)) m_menuAnchor = item.rect;
        return true;
    }
    if (auto* pane = qobject_cast<NavigationPane*>(target)) {
        // The pane in front goes back as the driver's back does; one in a sheet pops its page.
        if (pane == user::activePane()) return user::goBack().isEmpty();
        if (pane->count() < 2) return false;
        pane->pop();
        return true;
    }
    if (auto* picker = qobject_cast<DateTimePicker*>(target)) {
        // Its line opens and closes it; a wheel's upper third turns it back, its lower third on.
        QRect const drawn = renderer.rectOf(picker);
        if (detail::pickerLine(drawn).contains(point)) {
            if (!picker->isExpanded()) prv_unfocus();
            picker->setExpanded(!picker->isExpanded());
            return true;
        }
        for (detail::PickerWheel const& wheel : detail::pickerWheels(drawn)) {
            if (wheel.back.contains(point)) picker->turn(wheel.part, -1);
            if (wheel.on.contains(point)) picker->turn(wheel.part, 1);
        }
        return true;
    }
    if (auto* tab = qobject_cast<Tab*>(target)) {
        if (TabbedPane* tabs = user::tabs()) {
            tabs->setActiveTab(tab);
            // Picked from the sidebar, the tab shows.
            tabs->setSidebarState(SidebarState::Hidden);
        }
        return true;
    }
    if (auto* tabs = qobject_cast<TabbedPane*>(target)) {
        // The tab menu opens the sidebar.
        tabs->setSidebarState(SidebarState::VisibleFull);
        return true;
    }
    if (auto* option = qobject_cast<Option*>(target)) {
        auto* options = qobject_cast<OptionList*>(option->parent());
        if (!options) return false;
        for (int i = 0; i < options->count(); ++i)
            if (options->at(i) == option) options->setSelectedIndex(i);
        if (auto* drop = qobject_cast<DropDown*>(options)) drop->setExpanded(false);
        return true;
    }
    if (auto* drop = qobject_cast<DropDown*>(target)) {
        if (!drop->isExpanded()) prv_unfocus();
        drop->setExpanded(!drop->isExpanded());
        // Opened in a scroll view, its options come into view.
        if (drop->isExpanded()) ScrollView::bringIntoView(drop);
        return true;
    }
    if (auto* completion = qobject_cast<te::TokenData*>(target)) {
        auto* entry = qobject_cast<te::TokenEntry*>(completion->parent()->parent());
        prv_focus(entry);
        return entry->pick(completion);
    }
    if (qobject_cast<AbstractTextControl*>(target) || qobject_cast<te::TokenEntry*>(target)) {
        prv_focus(static_cast<Control*>(target));
        return true;
    }
    if (auto* button = qobject_cast<system::SystemUiButton*>(target)) {
        prv_finishDialog(button);
        return true;
    }
    if (auto* toast = qobject_cast<system::SystemToast*>(target)) {
        system::SystemToast::finish(toast, system::SystemUiResult::ButtonSelection);
        return true;
    }
    if (auto* list = qobject_cast<ListView*>(target->parent())) {
        list->tap(user::rowPath(list, target));
        return true;
    }
    if (user::press(target)) return true;
    if (auto* handler = target->findChild<TapHandler*>(QString(), Qt::FindDirectChildrenOnly)) {
        handler->tap(float(point.x()), float(point.y()));
        return true;
    }
    // A control that acts on its own touches was tapped by them.
    if (auto* node = qobject_cast<VisualNode*>(target); node && node->takesTouches()) {
        if (!heard) node->tapByTouch(float(point.x()), float(point.y()));
        return true;
    }
    return false;
}

void SceneInput::prv_focus(Control* control) {
    if (m_focused && m_focused != control) m_focused->loseFocus();
    m_focused = control;
    // Tapped again, a field whose keyboard went down brings it up.
    VirtualKeyboard::bringUp(control);
    control->requestFocus();
    ScrollView::bringIntoView(control);
}

bool SceneInput::prv_focusNext(bool forward) {
    QObject* front = user::front();
    if (!front) return false;
    QList<Control*> fields;
    for (Control* control : front->findChildren<Control*>())
        if (VirtualKeyboard::takesText(control) && control->isEnabled() && user::shown(control, front))
            fields << control;
    if (fields.isEmpty()) return false;
    int const at = int(fields.indexOf(focused()));
    int const count = int(fields.size());
    int const next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    prv_focus(fields.at(next));
    return true;
}

void SceneInput::prv_unfocus() {
    for (Control* field : {m_focused.data(), VirtualKeyboard::field()})
        if (field && field->isFocused()) field->loseFocus();
    m_focused = nullptr;
}

bool SceneInput::prv_typeKey(SceneRenderer const& renderer, QPoint const& point) {
    QList<detail::KeyboardKey> const keys = detail::keyboardKeys(renderer.keyboardArea());
    detail::KeyboardKey const* pressed = detail::keyAt(keys, point);
    // Between the keys, or Shift: the tap types nothing.
    if (!pressed || pressed->types.isEmpty()) return true;
    if (pressed->types == QLatin1String("\b")) return key(Qt::Key_Backspace, QString());
    if (pressed->types == QLatin1String("\n")) return key(Qt::Key_Return, QString());
    return key(0, pressed->types);
}

Control* SceneInput::focused() const {
    QObject* front = user::front();
    // The field tapped last, else the one the keyboard is up for.
    Control* field = m_focused ? m_focused.data() : VirtualKeyboard::field();
    // A field whose page left the screen gave its focus up: keys reach it again once it is tapped.
    if (!field || !field->isFocused() || !front || !user::shown(field, front)) return nullptr;
    for (QObject* at = field; at; at = at->parent())
        if (at == front) return field;
    return nullptr;
}

bool SceneInput::key(int key, QString const& text) {
    if (key == Qt::Key_Escape) {
        if (m_menuPage) {
            m_menuPage = nullptr;
            return true;
        }
        return user::back().isEmpty();
    }
    // Tab and Shift+Tab move the focus to the front's next field and its last.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return prv_focusNext(key == Qt::Key_Tab);
    Control* focus = focused();
    bool const submit = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool const typed = !text.isEmpty() && text.at(0).isPrint();
    if (auto* entry = qobject_cast<te::TokenEntry*>(focus)) {
        if (submit) return entry->confirm();
        if (key == Qt::Key_Backspace)
            entry->typeQuery(entry->query().left(entry->query().size() - 1));
        else if (typed)
            entry->typeQuery(entry->query() + text);
        else
            return false;
        // What is typed stays in sight (a key it does not take, such as Page Down, scrolls away).
        ScrollView::bringIntoView(entry);
        return true;
    }
    auto* field = qobject_cast<AbstractTextControl*>(focus);
    if (!field) return false;
    if (submit)
        field->pressEnter();
    else if (key == Qt::Key_Backspace)
        field->erase();
    else if (typed)
        field->insert(text);
    else if (key == Qt::Key_Left || key == Qt::Key_Right)
        field->editor()->setCursorPosition(
            qBound(0, field->cursor() + (key == Qt::Key_Left ? -1 : 1), int(field->text().size())));
    else
        return false;
    ScrollView::bringIntoView(field);
    return true;
}

bool SceneInput::scroll(SceneRenderer const& renderer, QPoint const& point, int rows) {
    int const lowest = prv_lowestReachableLayer();
    detail::DrawnItem const* top = nullptr;
    for (detail::DrawnItem const& item : renderer.items())
        if (!item.passes && item.layer >= lowest && (!top || item.layer >= top->layer) &&
            (item.rect & item.clip).contains(point))
            top = &item;
    ListView* list = nullptr;
    ScrollView* scrolled = nullptr;
    for (QObject* at = top ? const_cast<QObject*>(top->node) : nullptr; at && !list && !scrolled; at = at->parent()) {
        list = qobject_cast<ListView*>(at);
        scrolled = qobject_cast<ScrollView*>(at);
    }
    if (rows == 0) return false;
    if (scrolled) return prv_scrollBy(renderer, scrolled, rows * scrollRow);
    if (!list) return false;
    // The list shows the row it was last scrolled to at its bottom: the lowest row wholly shown.
    QRect const view = renderer.rectOf(list);
    int bottom = -1;
    for (auto const& [row, drawn] : drawnRows(renderer, list))
        if (drawn.bottom() <= view.bottom()) bottom = std::max(bottom, row);
    int const wanted = bottom + rows;
    user::UserScrolling const scrolling(list);
    if (wanted < 0 || list->rowCount() == 0)
        list->scrollToPosition(ScrollPosition::Beginning);
    else
        list->scrollToItem(list->pathAt(std::min(wanted, list->rowCount() - 1)));
    return true;
}

bool SceneInput::scrollKey(SceneRenderer const& renderer, int key) {
    ListView* list = frontList(renderer, user::front());
    if (!list) return prv_scrollViewKey(renderer, key);
    user::UserScrolling const scrolling(list);
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: swipe(renderer, list, key == Qt::Key_PageDown); return true;
    case Qt::Key_Home: list->scrollToPosition(ScrollPosition::Beginning); return true;
    case Qt::Key_End: list->scrollToPosition(ScrollPosition::End); return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        QRect const view = renderer.rectOf(list);
        QPoint const inside(view.center().x(), key == Qt::Key_Down ? view.bottom() - 1 : view.top() + 1);
        return scroll(renderer, inside, key == Qt::Key_Down ? 1 : -1);
    }
    default: return false;
    }
}

bool SceneInput::prv_scrollViewKey(SceneRenderer const& renderer, int key) {
    // The front's scroll view that takes the most room on the picture.
    QObject* front = user::front();
    ScrollView* view = nullptr;
    int most = 0;
    QRect const frame(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight);
    for (ScrollView* each : front ? front->findChildren<ScrollView*>() : QList<ScrollView*>()) {
        QRect const drawn = renderer.rectOf(each) & frame;
        if (user::shown(each, front) && drawn.width() * drawn.height() > most) {
            view = each;
            most = drawn.width() * drawn.height();
        }
    }
    if (!view) return false;
    int const page = std::max(1, (renderer.rectOf(view) & frame).height() * 9 / 10);
    int const all = renderer.rectOf(view->content()).height();
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: return prv_scrollBy(renderer, view, key == Qt::Key_PageDown ? page : -page);
    case Qt::Key_Home:
    case Qt::Key_End: return prv_scrollBy(renderer, view, key == Qt::Key_End ? all : -all);
    case Qt::Key_Down:
    case Qt::Key_Up: return prv_scrollBy(renderer, view, key == Qt::Key_Down ? scrollRow : -scrollRow);
    default: return false;
    }
}

bool SceneInput::prv_scrollBy(SceneRenderer const& renderer, ScrollView* view, int by) {
    if (!view->content()) return false;
    int const most = std::max(0, renderer.rectOf(view->content()).height() - renderer.rectOf(view).height());
    QPointF const at = view->scrollPosition();
    view->scrollToPoint(float(at.x()), float(std::clamp(int(at.y()) + by, 0, most)));
    return true;
}

ListView* SceneInput::frontList(SceneRenderer const& renderer, QObject* front, QString const& name) {
    ListView* largest = nullptr;
    int most = 0;
    if (!front) return nullptr;
    QRect const frame(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight);
    for (ListView* list : front->findChildren<ListView*>()) {
        if (!user::shown(list, front) || (!name.isEmpty() && list->objectName() != name)) continue;
        QRect const drawn = renderer.rectOf(list) & frame;
        int const room = drawn.width() * drawn.height();
        if (!drawn.isEmpty() && room > most) {
            largest = list;
            most = room;
        }
    }
    return largest;
}

QList<QPair<int, QRect>> SceneInput::drawnRows(SceneRenderer const& renderer, ListView* list) {
    QList<QPair<int, QRect>> drawn;
    QRect const view = renderer.rectOf(list);
    for (auto const& [path, node] : list->realizedRows()) {
        QRect const rect = renderer.rectOf(node);
        if (!rect.isNull() && rect.intersects(view)) drawn.append({list->rowIndexOf(path), rect});
    }
    std::sort(drawn.begin(), drawn.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    return drawn;
}

QList<QPair<int, QRect>> SceneInput::heldRows(SceneRenderer const& renderer, ListView* list) {
    QList<QPair<int, QRect>> rows = drawnRows(renderer, list);
    QRect const head = list->leadingVisual() ? renderer.rectOf(list->leadingVisual()) : QRect();
    if (!rows.isEmpty() || list->rowCount() == 0 || head.isNull()) return rows;
    QRect const view = renderer.rectOf(list);
    rows.append({0, QRect(view.left(), head.bottom() + 1 + int(list->topPadding()), view.width(), 0)});
    return rows;
}

bool SceneInput::swipe(SceneRenderer const& renderer, ListView* list, bool down) {
    QRect const frame(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight);
    QRect const view = renderer.rectOf(list) & frame;
    QList<QPair<int, QRect>> const drawn = heldRows(renderer, list);
    if (view.isEmpty() || drawn.isEmpty() || renderer.listShows(list, down)) return false;
    // A screen less what a reader keeps in view: the row at one edge goes towards the other.
    int const by = std::max(1, view.height() * 9 / 10);
    auto const& [row, rect] = down ? drawn.last() : drawn.first();
    list->scrollToItemTop(list->pathAt(row), rect.top() - view.top() + (down ? -by : by));
    return true;
}

QList<QPair<AbstractActionItem*, QRect>> SceneInput::menu() const {
    QList<QPair<AbstractActionItem*, QRect>> rows;
    // The front page's, or its sheet's.
    QObject* front = user::front();
    if (auto* sheet = qobject_cast<Sheet*>(front)) front = sheet->content();
    if (!m_menuPage || m_menuPage != front) return rows;
    QList<AbstractActionItem*> actions;
    for (AbstractActionItem* action : m_menuActions)
        if (action) actions << action;
    int y = m_menuAnchor.top() - int(actions.size()) * menuRowHeight;
    for (AbstractActionItem* action : actions) {
        rows.append({action, QRect(m_menuAnchor.right() + 1 - menuWidth, y, menuWidth, menuRowHeight)});
        y += menuRowHeight;
    }
    return rows;
}

}  // namespace wm::rillwork
