#include "platform/rillwork/driver/Finger.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/driver/RowSearch.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/PickerWheels.h"
#include "platform/rillwork/driver/detail/SceneFaults.h"
#include "platform/rillwork/driver/detail/SceneKinds.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace wm::rillwork::user {

namespace {

namespace te = wm::extensions::rillwork::tokenentry;

QRect const st_frame(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight);
QString const st_overflowMarker = QStringLiteral("⋮");
// How long a finger that lifted takes to come down again.
constexpr int st_comesDownMs = 250;

// Sheets, dialogs and system dialogs cover what lies under them.
int prv_lowestLayer() { return int(AbstractDialog::openSheets().size() + system::SystemDialog::shownDialogs().size()); }

bool prv_within(QObject const* node, QObject const* ancestor) {
    for (QObject const* at = node; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

// Where a press on a drawn item lands: a tab or a bar's action takes its whole slot.
QRect prv_area(SceneRenderer const& renderer, detail::DrawnItem const& item) {
    QRect area = item.rect;
    if (qobject_cast<Tab const*>(item.node) || qobject_cast<TabbedPane const*>(item.node) ||
        qobject_cast<AbstractActionItem const*>(item.node))
        area |= renderer.rectOf(item.node);
    return area & item.clip & st_frame;
}

// Points a finger tries, the middle first, then across the area.
QList<QPoint> prv_points(QRect const& area) {
    if (area.isEmpty()) return {};
    QList<QPoint> points{area.center()};
    for (int steps : {3, 5, 9})
        for (int row = 0; row < steps; ++row)
            for (int column = 0; column < steps; ++column)
                points << QPoint(area.left() + (2 * column + 1) * area.width() / (2 * steps),
                                 area.top() + (2 * row + 1) * area.height() / (2 * steps));
    return points;
}

// The overlay that holds a node drawn above: how an error names it.
QString prv_overlay(QObject const* node) {
    for (QObject const* at = node; at; at = at->parent()) {
        if (auto const* toast = qobject_cast<system::SystemToast const*>(at))
            return QStringLiteral("the toast \"%1\"").arg(toast->body());
        if (auto const* dialog = qobject_cast<system::SystemDialog const*>(at))
            return QStringLiteral("the system dialog \"%1\"").arg(dialog->title());
        if (qobject_cast<Sheet const*>(at)) return QStringLiteral("the sheet \"%1\"").arg(at->objectName());
        if (qobject_cast<AbstractDialog const*>(at)) return QStringLiteral("the dialog \"%1\"").arg(at->objectName());
    }
    return Finger::nameOf(node);
}

// Sheets, dialogs and system dialogs cover the whole frame: the newest is in front. Null when none
// is open.
QObject const* prv_cover() {
    QList<system::SystemDialog*> const asked = system::SystemDialog::shownDialogs();
    if (!asked.isEmpty()) return asked.last();
    QList<AbstractDialog*> const open = AbstractDialog::openSheets();
    return open.isEmpty() ? nullptr : open.last();
}

// The page whose actions the front shows: the front page, or a sheet's.
Page* prv_frontPage() {
    QObject* front = user::front();
    if (auto* sheet = qobject_cast<Sheet*>(front)) return sheet->content();
    return qobject_cast<Page*>(front);
}

// The scroll views the object lies in, innermost first.
QList<ScrollView*> prv_scrollViews(QObject const* object) {
    QList<ScrollView*> views;
    for (QObject* at = object ? object->parent() : nullptr; at; at = at->parent())
        if (auto* view = qobject_cast<ScrollView*>(at)) views << view;
    return views;
}

// The list whose leading visual holds the object, if one does.
ListView* prv_leadingList(QObject const* object) {
    for (QObject const* at = object; at; at = at->parent())
        if (auto* list = qobject_cast<ListView*>(at->parent()); list && list->leadingVisual() == at) return list;
    return nullptr;
}

bool prv_inApplicationMenu(QObject const* action) {
    auto* application = Application::instance();
    Menu* menu = application && application->isMenuEnabled() ? application->menu() : nullptr;
    return menu && prv_within(action, menu);
}

}  // namespace

Finger::Finger(SceneInput& input) : m_input(input) {}

void Finger::look() { m_renderer.render(); }

QString Finger::nameOf(QObject const* object) {
    if (!object) return QStringLiteral("nothing");
    QString kind = QString::fromLatin1(object->metaObject()->className());
    kind = kind.mid(kind.lastIndexOf(':') + 1);
    kind.remove(QRegularExpression(QStringLiteral("_QMLTYPE_[0-9]+$")));
    QString const title = object->property("title").toString();
    QString const text = object->property("text").toString();
    QString const label = object->property("label").toString();
    QString const shown = !title.isEmpty() ? title : !text.isEmpty() ? text : label;
    QString named = kind;
    if (!object->objectName().isEmpty()) named += QStringLiteral(" %1").arg(object->objectName());
    if (!shown.isEmpty()) named += QStringLiteral(" \"%1\"").arg(shown);
    return named;
}

QString Finger::reachable(QObject const* object, QPoint* at, bool longPress) const {
    if (!object) return QStringLiteral("nothing to press");
    QString const name = nameOf(object);
    if (!user::enabled(object, nullptr)) return QStringLiteral("\"%1\" is disabled").arg(name);
    // What was drawn of it: a control's own place, a text's, a bar action's slot.
    QRect placed = m_renderer.rectOf(object);
    QRect shown;
    bool drawn = !placed.isNull();
    for (detail::DrawnItem const& item : m_renderer.items()) {
        if (item.node != object) continue;
        drawn = true;
        if (placed.isNull()) placed = item.rect;
        shown |= prv_area(m_renderer, item);
    }
    if (!drawn) return QStringLiteral("%1 is not drawn").arg(name);
    if (placed.width() <= 0 || placed.height() <= 0)
        return QStringLiteral("%1 is drawn %2 × %3 at %4,%5")
            .arg(name)
            .arg(placed.width())
            .arg(placed.height())
            .arg(placed.x())
            .arg(placed.y());
    if (shown.isEmpty()) return QStringLiteral("%1 is drawn off the screen at %2").arg(name, detail::rectText(placed));
    int const lowest = prv_lowestLayer();
    for (QPoint const& point : prv_points(shown)) {
        bool const lands = longPress ? [&] {
            detail::DrawnItem const* top = SceneInput::topAt(m_renderer, point, lowest);
            return top && prv_within(top->node, object);
        }()
                                     : SceneInput::targetAt(m_renderer, point) == object;
        if (lands) {
            if (at) *at = point;
            return QString();
        }
    }
    return prv_why(object, shown);
}

QString Finger::prv_why(QObject const* object, QRect const& area) const {
    QString const name = nameOf(object);
    detail::DrawnItem const* top = SceneInput::topAt(m_renderer, area.center(), 0);
    int layer = -1;
    for (detail::DrawnItem const& item : m_renderer.items())
        if (item.node == object) layer = std::max(layer, item.layer);
    if (layer < prv_lowestLayer()) return QStringLiteral("%1 is under %2").arg(name, prv_overlay(prv_cover()));
    if (top && top->layer > layer && !prv_within(top->node, object))
        return QStringLiteral("%1 is under %2").arg(name, prv_overlay(top->node));
    QObject const* target = SceneInput::targetAt(m_renderer, area.center());
    if (target && prv_within(target, object))
        return QStringLiteral("%1 takes no tap of its own: a tap on it reaches %2").arg(name, nameOf(target));
    if (top && !prv_within(top->node, object)) return QStringLiteral("%1 is under %2").arg(name, nameOf(top->node));
    return QStringLiteral("%1 takes no tap: a tap on it reaches %2").arg(name, nameOf(target));
}

QRect Finger::prv_shownArea(QObject const* object) const {
    QRect area = m_renderer.rectOf(object);
    for (detail::DrawnItem const& item : m_renderer.items())
        if (item.node == object) area &= item.clip;
    return area & st_frame;
}

bool Finger::swipeable(QObject const* object) const {
    QRect const area = prv_shownArea(object);
    if (area.width() <= 0 || area.height() <= 0) return false;
    int const lowest = prv_lowestLayer();
    for (QPoint const& point : prv_points(area)) {
        detail::DrawnItem const* top = SceneInput::topAt(m_renderer, point, lowest);
        if (top && prv_within(top->node, object)) return true;
    }
    return false;
}

bool Finger::overflowReachable(Page const* page, QPoint* at) const {
    for (detail::DrawnItem const& item : m_renderer.items())
        if (item.node == page && item.kind == detail::DrawnItem::Text && item.shown == st_overflowMarker)
            for (QPoint const& point : prv_points(item.rect & item.clip & st_frame))
                if (SceneInput::targetAt(m_renderer, point) == page) {
                    if (at) *at = point;
                    return true;
                }
    return false;
}

void Finger::pause() {
    // Past the interval, with the time a finger takes to come down again: the application's own
    // timer of it has run out.
    qint64 const pause = SceneInput::doubleTapMs + st_comesDownMs;
    if (!m_tapped.isValid() || m_tapped.elapsed() >= pause) return;
    QEventLoop loop;
    QTimer::singleShot(int(pause - m_tapped.elapsed()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QString Finger::tap(QObject* object) {
    if (!object) return QStringLiteral("nothing to press");
    if (auto* shortcut = qobject_cast<AbstractShortcut*>(object)) {
        // A key: nothing to aim at.
        if (!user::enabled(shortcut, nullptr)) return QStringLiteral("\"%1\" is disabled").arg(nameOf(shortcut));
        shortcut->trigger();
        return QString();
    }
    look();
    if (auto* action = qobject_cast<AbstractActionItem*>(object); action && m_renderer.rectOf(action).isNull())
        return prv_menuAction(action);
    // A tile is the control its tap handler serves.
    if (auto* handler = qobject_cast<TapHandler*>(object); handler && handler->parent()) object = handler->parent();
    // A picker of dates and times is tapped on its line, which opens and closes it.
    if (qobject_cast<DateTimePicker*>(object)) {
        prv_showRowOf(object);
        return tapWithin(object, detail::pickerLine(m_renderer.rectOf(object)));
    }
    if (auto* list = qobject_cast<ListView*>(object->parent())) {
        QVariantList const path = user::rowPath(list, object);
        if (!path.isEmpty()) return tapRow(list, path);
    }
    // What a row out of view holds is swiped into view with it.
    prv_showRowOf(object);
    // A closed drop-down opens first.
    if (auto* option = qobject_cast<Option*>(object))
        if (auto* drop = qobject_cast<DropDown*>(option->parent()); drop && !drop->isExpanded()) {
            if (QString const error = prv_tapAt(drop); !error.isEmpty()) return error;
            look();
        }
    return prv_tapAt(object);
}

bool Finger::swipeableTo(QObject const* object) const {
    QRect const placed = m_renderer.rectOf(object);
    if (placed.width() <= 0 || placed.height() <= 0) return false;
    for (ScrollView* view : prv_scrollViews(object))
        if (!(m_renderer.rectOf(view) & prv_uncovered()).contains(placed)) return swipeable(view);
    if (ListView* list = prv_leadingList(object))
        if (!(m_renderer.rectOf(list) & prv_uncovered()).contains(placed)) return swipeable(list);
    return false;
}

QRect Finger::prv_uncovered() const {
    QRect const keyboard = m_renderer.keyboardArea();
    return keyboard.isEmpty() ? st_frame : QRect(0, 0, st_frame.width(), keyboard.top());
}

void Finger::prv_scrollTo(QObject* object) {
    for (ScrollView* view : prv_scrollViews(object)) {
        // A recipients field is scrolled to the line typed on.
        QRect placed = m_renderer.rectOf(object);
        if (auto const* entry = qobject_cast<te::TokenEntry const*>(object); entry && !placed.isNull())
            placed = detail::tokenEntryTyping(entry, placed);
        QRect const window = m_renderer.rectOf(view) & prv_uncovered();
        if (placed.isNull() || window.isEmpty() || window.contains(placed)) continue;
        // The object in the middle of the viewport, or at its top when it is taller.
        int const y = int(view->scrollPosition().y()) + placed.top() - window.top() -
                      std::max(0, (window.height() - placed.height()) / 2);
        view->scrollToPoint(float(view->scrollPosition().x()), float(y));
        look();
    }
    if (ListView* list = prv_leadingList(object)) prv_scrollLeadingTo(list, object);
}

void Finger::prv_scrollLeadingTo(ListView* list, QObject* object) {
    // With no rows, where the first would start.
    QVariantList first = list->pathAt(0);
    if (first.isEmpty()) first = QVariantList{0};
    // Scrolled past the head, the list goes back to its beginning first.
    if (m_renderer.rectOf(object).isNull()) {
        list->scrollToPosition(ScrollPosition::Beginning);
        look();
    }
    QRect const placed = m_renderer.rectOf(object);
    QRect const view = m_renderer.rectOf(list);
    QRect const window = view & prv_uncovered();
    QRect const leading = m_renderer.rectOf(list->leadingVisual());
    if (placed.isNull() || leading.isNull() || window.isEmpty() || window.contains(placed)) return;
    // The object in the middle of the view, or at its top when it is taller: the first row, under
    // the head and the list's top padding, moves by as much.
    int const by = placed.top() - window.top() - std::max(0, (window.height() - placed.height()) / 2);
    list->scrollToItemTop(first, leading.bottom() + 1 + int(list->topPadding()) - by - view.top());
    look();
}

QString Finger::prv_tapAt(QObject* object) {
    prv_scrollTo(object);
    QPoint point;
    if (QString const error = reachable(object, &point); !error.isEmpty()) return error;
    bool const took = m_input.tap(m_renderer, point);
    m_tapped.start();
    if (!took) return QStringLiteral("%1 takes no tap").arg(nameOf(object));
    return QString();
}

QString Finger::prv_menuAction(QObject* object) {
    auto* action = static_cast<AbstractActionItem*>(object);
    QString const name = nameOf(action);
    if (!user::enabled(action, nullptr)) return QStringLiteral("\"%1\" is disabled").arg(name);
    // Of the front page but not on its bar: in the overflow menu its marker opens.
    if (Page* page = prv_frontPage(); page && user::barActions(page).contains(action)) {
        QPoint marker;
        if (!overflowReachable(page, &marker))
            return QStringLiteral("%1 is in the overflow menu, whose marker a tap does not reach").arg(name);
        m_input.tap(m_renderer, marker);
        for (auto const& [listed, rect] : m_input.menu())
            if (listed == action) {
                m_input.tap(m_renderer, rect.center());
                return QString();
            }
        m_input.tap(m_renderer, QPoint(-1, -1));
        return QStringLiteral("%1 is not in the overflow menu").arg(name);
    }
    // The application menu, swiped down over any page while no sheet or dialog is open.
    if (prv_inApplicationMenu(action)) {
        if (prv_lowestLayer() > 0)
            return QStringLiteral("%1 is in the application menu, which the sheet or dialog in front keeps closed")
                .arg(name);
        action->trigger();
        return QString();
    }
    // A context action: a long press on the control that holds it.
    if (auto* set = qobject_cast<ActionSet*>(action->parent()); set && set->parent()) {
        QObject* const control = user::actionSetControl(set);
        if (!control) return QStringLiteral("%1 is offered by no long press").arg(name);
        if (QString const error = longPress(control); !error.isEmpty()) return error;
        action->trigger();
        return QString();
    }
    return QStringLiteral("%1 is not drawn").arg(name);
}

QString Finger::longPress(QObject* control) {
    look();
    prv_showRowOf(control);
    prv_scrollTo(control);
    QPoint at;
    QString const error = reachable(control, &at, true);
    // A token held shows its menu (a context menu's actions are pressed by the caller).
    if (error.isEmpty() && SceneInput::tokenAt(m_renderer, at) && m_input.longPress(m_renderer, at)) look();
    return error;
}

void Finger::prv_showRowOf(QObject* object) {
    for (QObject* at = object; at; at = at->parent())
        if (auto* list = qobject_cast<ListView*>(at->parent())) {
            QVariantList const path = user::rowPath(list, at);
            if (!path.isEmpty()) showRow(list, path);
            return;
        }
}

QObject* Finger::showRow(ListView* list, QVariantList const& path) {
    if (list->rowIndexOf(path) < 0) return nullptr;
    look();
    // A row out of view, or partly, is swiped into it.
    QRect const view = m_renderer.rectOf(list) & st_frame;
    QObject const* row = list->rowAt(path);
    QRect const drawn = row ? m_renderer.rectOf(row) : QRect();
    if (drawn.isNull() || !view.contains(drawn)) {
        {
            UserScrolling const scrolling(list);
            list->scrollToItem(path);
        }
        look();
    }
    return list->rowAt(path);
}

bool Finger::swipe(ListView* list, bool down, bool looked) {
    if (!looked) look();
    QRect const view = m_renderer.rectOf(list) & st_frame;
    if (view.isEmpty() || SceneInput::drawnRows(m_renderer, list).isEmpty() || m_renderer.listShows(list, down))
        return false;
    // Down on the list near the edge the rows go towards, then a screen less what a reader keeps in
    // view across it: the row at one edge goes to the other.
    int const by = std::max(1, view.height() * 9 / 10);
    int const lowest = prv_lowestLayer();
    QList<QPoint> starts = prv_points(view);
    std::stable_sort(starts.begin(), starts.end(),
                     [down](QPoint const& a, QPoint const& b) { return down ? a.y() > b.y() : a.y() < b.y(); });
    auto const start = std::find_if(starts.begin(), starts.end(), [&](QPoint const& point) {
        detail::DrawnItem const* top = SceneInput::topAt(m_renderer, point, lowest);
        return top && prv_within(top->node, list);
    });
    if (start == starts.end()) return false;
    m_input.drag(m_renderer, *start, *start + QPoint(0, down ? -by : by));
    m_swiped = list;
    m_swipedDown = down;
    look();
    return true;
}

QString Finger::swipeAcross(QObject* object, bool left) {
    look();
    QRect const area = object ? prv_shownArea(object) : st_frame;
    if (area.width() <= 0 || area.height() <= 0)
        return m_renderer.rectOf(object).isNull() ? QStringLiteral("%1 is not drawn").arg(nameOf(object))
                                                  : QStringLiteral("%1 is drawn off the screen").arg(nameOf(object));
    int const near = area.left() + area.width() / 8;
    int const far = area.left() + area.width() * 7 / 8;
    QPoint const from(left ? far : near, area.center().y());
    QPoint const to(left ? near : far, area.center().y());
    detail::DrawnItem const* top = SceneInput::topAt(m_renderer, from, prv_lowestLayer());
    QString const at = QStringLiteral("%1,%2").arg(from.x()).arg(from.y());
    if (object && !top) return prv_why(object, area);
    if (object && !prv_within(top->node, object))
        return QStringLiteral("%1 is under %2").arg(nameOf(object), prv_overlay(top->node));
    if (!top && prv_cover()) return QStringLiteral("%1 is under %2").arg(at, prv_overlay(prv_cover()));
    if (!top) return QStringLiteral("nothing is drawn at %1").arg(at);
    if (!m_input.drag(m_renderer, from, to))
        return QStringLiteral("%1 at %2 takes no swipe").arg(prv_overlay(top->node), at);
    look();
    return QString();
}

QVariantList Finger::findRow(ListView* list, QString const& text) {
    bool const down = m_swipedDown;
    return RowSearch(*this, list, m_swiped == list ? &down : nullptr).find(text);
}

QString Finger::tapWithin(QObject* object, QRect const& area) {
    look();
    QPoint const before = m_renderer.rectOf(object).topLeft();
    prv_scrollTo(object);
    QPoint point;
    if (QString const error = reachable(object, &point); !error.isEmpty()) return error;
    // Where the area went if the object was scrolled into view.
    QRect const moved = area.translated(m_renderer.rectOf(object).topLeft() - before);
    for (QPoint const& within : prv_points(moved & st_frame))
        if (SceneInput::targetAt(m_renderer, within) == object) {
            m_input.tap(m_renderer, within);
            m_tapped.start();
            return QString();
        }
    return QStringLiteral("%1 is covered at %2").arg(nameOf(object), detail::rectText(area));
}

QString Finger::tapRow(ListView* list, QVariantList const& path) {
    QObject* row = showRow(list, path);
    if (!row) return QStringLiteral("%1 has no row %2").arg(nameOf(list), detail::pathText(path));
    return prv_tapAt(row);
}

}  // namespace wm::rillwork::user
