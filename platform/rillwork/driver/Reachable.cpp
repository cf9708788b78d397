#include "platform/rillwork/driver/Reachable.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/driver/Finger.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/ControlLabels.h"
#include "platform/rillwork/driver/detail/PickerWheels.h"
#include "platform/rillwork/driver/detail/ScenePainter.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"

#include <QHash>
#include <QRegularExpression>

namespace wm::rillwork::user {

namespace {

namespace te = wm::extensions::rillwork::tokenentry;

// Reached now, or once a swipe brings it into its scroll view.
bool prv_reaches(Finger const& finger, QObject const* object, bool longPress = false) {
    return finger.reachable(object, nullptr, longPress).isEmpty() || finger.swipeableTo(object);
}

// Rows are reached as rows, not by what they hold; a list's leading visual (a filter over its
// rows) is no row.
bool prv_inRow(QObject const* object, QObject const* root) {
    for (QObject const* at = object; at && at != root && at->parent(); at = at->parent())
        if (auto const* list = qobject_cast<ListView const*>(at->parent()); list && at != list->leadingVisual())
            return true;
    return false;
}

Reachable prv_found(QString const& kind, QString const& label, QObject* object, QVariantList const& path = {},
                    int option = -1) {
    Reachable found;
    found.kind = kind;
    found.label = label;
    found.object = object;
    found.path = path;
    found.option = option;
    return found;
}

QString prv_label(QObject const* object, QString const& shown) {
    return shown.trimmed().isEmpty() ? object->objectName() : shown;
}

// Where controls are looked for: the front, or a row, whose controls are listed as its own
// ("ROW: NAME", with the row's kind).
struct Holder {
    QObject* root = nullptr;
    // The row's label and kind; empty for the front.
    QString row;
    QString rowKind;
    // Out of view, a row is swiped in with all it holds; in view, a tap must reach each.
    bool drawn = true;

    bool isRow() const { return !rowKind.isEmpty(); }
    bool reaches(Finger const& finger, QObject const* object, bool longPress = false) const {
        return !drawn || prv_reaches(finger, object, longPress);
    }
    // Listed under its own name, and what it is in rows alike.
    Reachable& add(QList<Reachable>& found, QString const& kind, QString const& own, QObject* object,
                   QString const& part) const {
        found << prv_found(kind, isRow() ? row + QStringLiteral(": ") + own : own, object);
        if (isRow()) {
            found.last().rowKind = rowKind;
            found.last().part = part;
        }
        return found.last();
    }
};

void prv_actions(QList<Reachable>& found, Page* page, Finger const& finger) {
    if (!page) return;
    // The bar's back: the page's own back button, else its pane's.
    ActionItem* own = page->navigationBackButton();
    QObject* back = own ? static_cast<QObject*>(own) : qobject_cast<NavigationPane*>(page->parent());
    if (back && enabled(back, page) && prv_reaches(finger, back)) {
        found << prv_found("action", own && !own->title().trimmed().isEmpty() ? own->title() : QStringLiteral("Back"),
                           back);
        found.last().role = "back";
    }
    if (TitleBar* bar = page->titleBar())
        for (ActionItem* action : {bar->dismissAction(), bar->acceptAction()})
            if (action && prv_reaches(finger, action)) {
                found << prv_found("action", prv_label(action, action->title()), action);
                found.last().role = action == bar->acceptAction() ? "accept" : "dismiss";
            }
    bool const overflow = finger.overflowReachable(page);
    for (AbstractActionItem* action : barActions(page)) {
        if (!shown(action, page) || !enabled(action, page)) continue;
        bool const onBar = !finger.renderer().rectOf(action).isNull();
        if (!(onBar ? prv_reaches(finger, action) : overflow)) continue;
        found << prv_found("action", prv_label(action, action->title()), action);
        // Where Back goes while a list chooses rows: it ends choosing.
        if (MultiSelectHandler* handler = choosing(page); handler && action == handler->cancelAction())
            found.last().role = "cancel";
    }
}

void prv_menu(QList<Reachable>& found) {
    auto* application = Application::instance();
    Menu* menu = application && application->isMenuEnabled() ? application->menu() : nullptr;
    if (!menu) return;
    QList<AbstractActionItem*> actions{menu->helpAction(), menu->settingsAction()};
    for (int i = 0; i < menu->actionCount(); ++i) actions << menu->actionAt(i);
    for (AbstractActionItem* action : actions)
        if (action && shown(action, menu) && enabled(action, menu))
            found << prv_found("menu", prv_label(action, action->title()), action);
}

// A row's context menus, as long presses show them: the actions a context menu handler offers when
// it is shown (and hidden again at once), and those of every other action set, pressed where it is
// shown, which may be a control below its owner (a voice note's button). Of a row out of view, what
// a swipe brings in.
void prv_contextMenu(QList<Reachable>& found, VisualNode* row, Holder const& holder, Finger const& finger) {
    QList<Control*> controls = row->findChildren<Control*>();
    if (auto* control = qobject_cast<Control*>(row)) controls.prepend(control);
    QList<ActionSet*> offered;
    for (Control* control : controls) {
        ContextMenuHandler* handler = control->contextMenuHandler();
        if (!handler || !shown(control, row) || !holder.reaches(finger, control, true)) continue;
        handler->showMenu();
        for (ActionSet* set : handler->shownActionSets()) {
            offered << set;
            for (int i = 0; set && i < set->count(); ++i)
                if (AbstractActionItem* action = set->at(i); action && shown(action, set) && enabled(action, set))
                    holder.add(found, "context", action->title(), handler, action->title()).menuAction =
                        action->title();
        }
        handler->hideMenu();
    }
    for (ActionSet* set : row->findChildren<ActionSet*>()) {
        if (offered.contains(set)) continue;
        // Only a set added to a control is what a long press there shows.
        QObject* control = actionSetControl(set);
        if (!control || !shown(control, row) || !holder.reaches(finger, control, true)) continue;
        for (int i = 0; i < set->count(); ++i)
            if (AbstractActionItem* action = set->at(i); action && shown(action, row) && enabled(action, row))
                holder.add(found, "context", action->title(), action, action->title());
    }
}

void prv_controls(QList<Reachable>& found, Holder const& holder, Finger& finger);

// The start of a text as a label gives it: its first line, cut at a word near 60 characters.
QString prv_start(QString const& text) {
    constexpr int st_room = 60;
    QString start = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (start.size() <= st_room && !text.trimmed().contains(QLatin1Char('\n'))) return start;
    if (start.size() > st_room) {
        int const space = start.lastIndexOf(QLatin1Char(' '), st_room);
        start = start.left(space > st_room / 2 ? space : st_room);
    }
    return start + QStringLiteral("…");
}

// The text as the label of the object's that holds it draws it: rich text without its markup.
QString prv_asShown(QObject const* object, QString const& text) {
    QList<Label const*> labels = object->findChildren<Label const*>();
    if (auto const* own = qobject_cast<Label const*>(object)) labels.prepend(own);
    for (Label const* label : labels)
        if (label->text() == text) return detail::SceneText::of(text, label->textFormat()).plain();
    return text;
}

// The texts shown beside the one of the row that shows the text, on its line (a sender's name and
// the time of her bubble); none when it stands alone.
QStringList prv_lineOf(VisualNode const* row, QString const& text) {
    for (QObject const* object : row->findChildren<QObject const*>()) {
        if (!shown(object, row) || object->property("text").toString() != text) continue;
        QObject const* line = object->parent();
        return line && detail::sideways(line) ? drawnTexts(line) : QStringList{text};
    }
    return QStringList{text};
}

// A row is named by its first text. One whose first text other rows of its list start with too (a
// sender's name heads each of her bubbles) adds the start of its first text off that text's line
// (the bubble's text, a voice note's length); any other, the file it shows where that is another
// text. A row without a text is named by the picture it draws, by its place.
QString prv_rowLabel(VisualNode const* row, QString const& list, QVariantList const& path, bool shared) {
    static QRegularExpression const st_fileName(QStringLiteral("^[^\\s/@]+\\.[A-Za-z0-9]{1,5}$"));
    QStringList const texts = drawnTexts(row);
    if (texts.isEmpty()) return drawsPicture(row) ? QStringLiteral("Picture %1").arg(path.last().toInt() + 1) : list;
    auto const start = [row](QString const& text) { return prv_start(prv_asShown(row, text)); };
    QString const first = start(texts.first());
    if (shared) {
        QStringList const line = prv_lineOf(row, texts.first());
        for (QString const& text : texts.mid(1))
            if (!line.contains(text)) return first + QStringLiteral(" / ") + start(text);
    }
    for (QString const& text : texts.mid(1))
        if (st_fileName.match(text).hasMatch()) return first + QStringLiteral(" / ") + text;
    return first;
}

// What names a list: its object name, else that of the nearest named control holding it in the
// front (a chat's "messageList"), else its kind.
QString prv_listName(ListView const* list, QObject const* front) {
    for (QObject const* at = list; at && at != front; at = at->parent())
        if (!at->objectName().isEmpty()) return at->objectName();
    return QStringLiteral("ListView");
}

// Every row a swipe and a tap reach of those each list realised (what it shows and the rows near
// it), each with its context menu's actions and the controls it holds; rows of one kind (item type
// and row class, in one section of a list of two levels) say so. The rows a list holds beyond them
// are one entry each way: how many, and the swipe that brings them.
void prv_rows(QList<Reachable>& found, QObject* front, Finger& finger) {
    for (ListView* list : front->findChildren<ListView*>()) {
        if (!shown(list, front) || !enabled(list, front) || !list->dataModel() || prv_inRow(list, front)) continue;
        if (!finger.swipeable(list)) continue;
        QList<QPair<QVariantList, VisualNode*>> const realized = list->realizedRows();
        QHash<QString, int> starts;
        for (auto const& [path, row] : realized)
            if (QStringList const texts = drawnTexts(row); shown(row, list) && !texts.isEmpty())
                ++starts[texts.first()];
        for (auto const& [path, row] : realized) {
            if (!shown(row, list)) continue;
            Holder holder;
            holder.root = row;
            // A row the list shows only in part (under the keyboard's room) is a swipe away too.
            QRect const drawn = finger.renderer().rectOf(row);
            holder.drawn = !drawn.isNull() && finger.renderer().rectOf(list).contains(drawn);
            // A long press reaches a row wherever it is drawn in front; a tap may land on what it
            // holds all over it (a label that edits on a tap), which is then what it offers.
            if (holder.drawn && !prv_reaches(finger, row, true)) continue;
            bool const tapped = !holder.drawn || prv_reaches(finger, row);
            QString const type = list->listItemTypeMapper()
                                     ? list->listItemTypeMapper()->itemType(list->dataModel()->data(path), path)
                                     : list->dataModel()->itemType(path);
            QString const section = path.size() > 1 ? path.first().toString() : QString();
            QStringList const texts = drawnTexts(row);
            holder.row =
                prv_rowLabel(row, prv_listName(list, front), path, !texts.isEmpty() && starts[texts.first()] > 1);
            holder.rowKind = list->objectName() + '|' + type + '/' +
                             QString::fromLatin1(row->metaObject()->className()) + '/' + section;
            if (tapped) {
                found << prv_found("row", holder.row, list, path);
                found.last().rowKind = holder.rowKind;
                found.last().selected = list->isSelected(path);
            }
            prv_contextMenu(found, row, holder, finger);
            // What a row offers beside its tap (a bubble's Join and Preview, a list item's check box).
            prv_controls(found, holder, finger);
        }
        int const before = realized.isEmpty() ? 0 : list->rowIndexOf(realized.first().first);
        int const after =
            realized.isEmpty() ? list->rowCount() : list->rowCount() - 1 - list->rowIndexOf(realized.last().first);
        QString const named = prv_listName(list, front) + QStringLiteral(": ");
        for (auto const& [count, down] : {qMakePair(before, false), qMakePair(after, true)}) {
            if (count <= 0) continue;
            found << prv_found(
                "more", named + QStringLiteral("%1 more rows %2").arg(count).arg(down ? "below" : "above"), list);
            found.last().role = down ? "down" : "up";
        }
    }
}

// A toggle's or check box's name: its own text, else the label beside it (in a row, one that is
// not the row's own).
QString prv_toggleLabel(QObject const* toggle, Holder const& holder) {
    if (auto const* check = qobject_cast<CheckBox const*>(toggle); check && !check->text().trimmed().isEmpty())
        return check->text();
    QString const beside = detail::labelOf(toggle, true);
    return prv_label(toggle, holder.isRow() && beside == holder.row ? QString() : beside);
}

QString prv_fieldLabel(QObject const* field, QString const& hint) {
    return prv_label(field, hint.trimmed().isEmpty() ? detail::labelOf(field, false) : hint);
}

// A picker's title, else the label before it, unless that is a toggle's beside it (a due date's
// own toggle on the line above): the date and time it shows then.
QString prv_pickerLabel(DateTimePicker const* picker) {
    if (!picker->title().trimmed().isEmpty()) return picker->title();
    QString const before = detail::labelOf(picker, false);
    QList<AbstractToggleButton*> const toggles =
        picker->parent() ? picker->parent()->findChildren<AbstractToggleButton*>() : QList<AbstractToggleButton*>();
    bool const namesAToggle = std::any_of(toggles.begin(), toggles.end(), [&](AbstractToggleButton const* toggle) {
        return shown(toggle, picker->parent()) && prv_toggleLabel(toggle, {}) == before;
    });
    if (!before.isEmpty() && !namesAToggle) return before;
    return prv_label(picker, detail::pickerValueText(picker->value()));
}

// A picker of dates and times: its line, which a tap opens and closes, and while it is open each
// wheel's turn back and on ("Due date: Day −").
void prv_picker(QList<Reachable>& found, DateTimePicker* picker, Holder const& holder, Finger const& finger) {
    if (!holder.reaches(finger, picker)) return;
    QString const own = prv_pickerLabel(picker);
    holder.add(found, "picker", own, picker, own).selected = picker->isExpanded();
    if (!picker->isExpanded()) return;
    for (int part = 0; part < DateTimePicker::partCount; ++part)
        for (bool on : {false, true}) {
            QString const step = QStringLiteral("%1: %2 %3").arg(own, detail::pickerPartName(part), on ? "+" : "−");
            Reachable& wheel = holder.add(found, "wheel", step, picker, step.mid(own.size() + 2));
            wheel.option = part * 2 + (on ? 1 : 0);
        }
}

void prv_options(QList<Reachable>& found, OptionList* options, Holder const& holder, Finger const& finger) {
    auto* drop = qobject_cast<DropDown*>(options);
    // A closed drop-down's values are a tap away.
    bool const closed = drop && !drop->isExpanded();
    if (closed && !holder.reaches(finger, drop)) return;
    QString const title = drop ? drop->title() : QString();
    QString const kind = qobject_cast<SegmentedControl*>(options) ? "segment" : "choice";
    for (int i = 0; i < options->count(); ++i) {
        Option* option = options->at(i);
        if (!closed && !holder.reaches(finger, option)) continue;
        QString const text = title.isEmpty() ? option->text() : title + QStringLiteral(": ") + option->text();
        Reachable& listed = holder.add(found, kind, text, options, text);
        listed.option = i;
        listed.selected = i == options->selectedIndex();
    }
}

QObject* prv_tileControl(Reachable const& listed) {
    auto* tap = qobject_cast<TapHandler*>(listed.object.data());
    return tap ? tap->parent() : listed.object.data();
}

bool prv_holds(QObject const* outer, QObject const* inner) {
    for (QObject const* at = inner; at; at = at->parent())
        if (at == outer) return true;
    return false;
}

// A tile: the control a tap handler or its own touches serve, named by the texts it shows; in rows
// alike, the same by its object name. A control around a list is none (its rows are reached), nor
// one around or inside a tile of its name (a picture and the caption it takes the touches of).
void prv_tile(QList<Reachable>& found, QObject* tile, QObject* pressed, Holder const& holder, Finger const& finger) {
    if (tile->findChild<ListView*>() || !holder.reaches(finger, tile)) return;
    QStringList texts = shownTexts(tile, false);
    for (QString& text : texts) text = prv_asShown(tile, text);
    QString const part =
        tile->objectName().isEmpty() ? QString::fromLatin1(tile->metaObject()->className()) : tile->objectName();
    QString const own = prv_label(tile, texts.mid(0, 2).join(QStringLiteral(" / ")));
    for (Reachable const& listed : found)
        if (listed.kind == QLatin1String("tile") && listed.label.endsWith(own) &&
            (prv_holds(prv_tileControl(listed), tile) || prv_holds(tile, prv_tileControl(listed))))
            return;
    holder.add(found, "tile", own, pressed, part);
}

// What a recipients field offers for what was typed into it.
void prv_completions(QList<Reachable>& found, te::TokenEntry* entry, Holder const& holder, Finger const& finger) {
    for (te::TokenData* completion : entry->completions()) {
        if (!holder.reaches(finger, completion)) continue;
        QString const shown = completion->description().isEmpty()
                                  ? completion->title()
                                  : completion->title() + QStringLiteral(" / ") + completion->description();
        holder.add(found, "completion", shown, completion, shown);
    }
}

// What a long press on each token offers ("TOKEN: ACTION"): the actions of its shown menu, else
// what a long press would show.
void prv_tokens(QList<Reachable>& found, te::TokenEntry* entry, Holder const& holder, Finger const& finger) {
    for (te::TokenData* token : entry->tokens()) {
        if (!holder.reaches(finger, token, true)) continue;
        QString const named = token->title() + QStringLiteral(": ");
        if (token == entry->menuToken()) {
            for (AbstractActionItem* action : entry->menu())
                if (holder.reaches(finger, action))
                    holder.add(found, "context", named + action->title(), action, action->title());
            continue;
        }
        for (QString const& title : entry->offered(token))
            holder.add(found, "context", named + title, token, title).menuAction = title;
    }
}

void prv_controls(QList<Reachable>& found, Holder const& holder, Finger& finger) {
    QObject* root = holder.root;
    for (QObject* object : root->findChildren<QObject*>()) {
        if (!shown(object, root) || !enabled(object, root) || prv_inRow(object, root)) continue;
        if (auto* button = qobject_cast<Button*>(object)) {
            QString const own = prv_label(button, button->text());
            if (holder.reaches(finger, button)) holder.add(found, "button", own, button, own);
        } else if (qobject_cast<ImageButton*>(object)) {
            if (holder.reaches(finger, object))
                holder.add(found, "button", object->objectName(), object, object->objectName());
        } else if (auto* toggle = qobject_cast<AbstractToggleButton*>(object)) {
            if (!holder.reaches(finger, toggle)) continue;
            QString const own = prv_toggleLabel(toggle, holder);
            holder.add(found, "toggle", own, toggle, own).selected = toggle->isChecked();
        } else if (auto* field = qobject_cast<AbstractTextControl*>(object)) {
            QString const own = prv_fieldLabel(field, field->hintText());
            if (holder.reaches(finger, field)) holder.add(found, "field", own, field, own);
        } else if (auto* entry = qobject_cast<te::TokenEntry*>(object)) {
            prv_tokens(found, entry, holder, finger);
            if (!entry->isEditable() || !holder.reaches(finger, entry)) continue;
            QString const own = prv_fieldLabel(entry, entry->hintText());
            holder.add(found, "field", own, entry, own).role = "recipients";
            prv_completions(found, entry, holder, finger);
        } else if (auto* options = qobject_cast<OptionList*>(object)) {
            prv_options(found, options, holder, finger);
        } else if (auto* picker = qobject_cast<DateTimePicker*>(object)) {
            prv_picker(found, picker, holder, finger);
        } else if (auto* tap = qobject_cast<TapHandler*>(object); tap && tap->parent()) {
            prv_tile(found, tap->parent(), tap, holder, finger);
        } else if (auto* node = qobject_cast<VisualNode*>(object);
                   node && node->takesTouches() && !qobject_cast<ListView*>(node)) {
            // A control that acts on its own touches (a group's icon).
            prv_tile(found, node, node, holder, finger);
        }
    }
}

// A long press on the token, then its menu's action of that title; the error text.
QString prv_pressTokenAction(te::TokenData* token, QString const& title, Finger& finger) {
    auto* entry = qobject_cast<te::TokenEntry*>(token->parent());
    if (!entry) return QStringLiteral("the token is in no entry");
    if (QString const error = finger.longPress(token); !error.isEmpty()) return error;
    for (AbstractActionItem* action : entry->menu())
        if (action->title() == title) return finger.tap(action);
    entry->closeMenu();
    return QStringLiteral("its menu has no \"%1\"").arg(title);
}

}  // namespace

QList<Reachable> reachable(QObject* front, Finger& finger) {
    QList<Reachable> found;
    if (!front) return found;
    finger.look();
    // A system dialog in front takes every press: its buttons are all there is.
    if (QList<system::SystemDialog*> const asked = system::SystemDialog::shownDialogs(); !asked.isEmpty()) {
        system::SystemDialog* dialog = asked.last();
        for (system::SystemUiButton* button : {dialog->cancelButton(), dialog->confirmButton()})
            if (button && !button->label().isEmpty() && prv_reaches(finger, button)) {
                found << prv_found("button", button->label(), button);
                found.last().role = button == dialog->confirmButton() ? "confirm" : "cancel";
            }
        return found;
    }
    TabbedPane* const tabs = AbstractDialog::openSheets().isEmpty() ? user::tabs() : nullptr;
    // The tabs' sidebar, open, lies over the pages: its tabs are all a press reaches.
    if (tabs && tabs->sidebarState() != SidebarState::Hidden) {
        for (int i = 0; i < tabs->count(); ++i)
            if (Tab* tab = tabs->at(i); prv_reaches(finger, tab))
                found << prv_found("tab", prv_label(tab, tab->title()), tab);
        return found;
    }
    if (auto* sheet = qobject_cast<Sheet*>(front))
        prv_actions(found, sheet->content(), finger);
    else if (auto* page = qobject_cast<Page*>(front))
        prv_actions(found, page, finger);
    // The tab menu, which opens the sidebar of the tabs the tab bar has no room for.
    if (tabs && prv_reaches(finger, tabs)) found << prv_found("tabs", QStringLiteral("Tab menu"), tabs);
    if (AbstractDialog::openSheets().isEmpty()) prv_menu(found);
    Holder page;
    page.root = front;
    prv_controls(found, page, finger);
    prv_rows(found, front, finger);
    // A shown toast's button (its Undo), while it shows.
    for (system::SystemToast* toast : system::SystemToast::shownToasts())
        if (toast->button() && !toast->button()->label().isEmpty() && prv_reaches(finger, toast)) {
            found << prv_found("button", toast->body() + QStringLiteral(": ") + toast->button()->label(), toast);
            found.last().role = "toast";
        }
    return found;
}

QString controlLabel(QObject const* control) {
    if (auto const* button = qobject_cast<Button const*>(control)) return prv_label(button, button->text());
    if (auto const* toggle = qobject_cast<AbstractToggleButton const*>(control)) return prv_toggleLabel(toggle, {});
    if (auto const* field = qobject_cast<AbstractTextControl const*>(control))
        return prv_fieldLabel(field, field->hintText());
    if (auto const* entry = qobject_cast<te::TokenEntry const*>(control))
        return prv_fieldLabel(entry, entry->hintText());
    if (auto const* picker = qobject_cast<DateTimePicker const*>(control)) return prv_pickerLabel(picker);
    return control ? control->objectName() : QString();
}

QString act(Reachable const& control, Finger& finger) {
    QObject* object = control.object;
    if (!object) return QStringLiteral("\"%1\" is gone").arg(control.label);
    if (control.kind == QLatin1String("wheel")) {
        finger.look();
        QRect const drawn = finger.renderer().rectOf(object);
        QList<detail::PickerWheel> const wheels = detail::pickerWheels(drawn);
        int const part = control.option / 2;
        if (part >= wheels.size()) return QStringLiteral("\"%1\" is gone").arg(control.label);
        return finger.tapWithin(object, control.option % 2 ? wheels[part].on : wheels[part].back);
    }
    if (control.option >= 0) {
        auto* options = static_cast<OptionList*>(object);
        if (control.option >= options->count()) return QStringLiteral("\"%1\" is gone").arg(control.label);
        return finger.tap(options->at(control.option));
    }
    if (control.kind == QLatin1String("row")) return finger.tapRow(static_cast<ListView*>(object), control.path);
    if (control.kind == QLatin1String("more")) {
        bool const down = control.role == QLatin1String("down");
        if (finger.swipe(static_cast<ListView*>(object), down)) return QString();
        return QStringLiteral("\"%1\": the list shows its %2").arg(control.label, down ? "end" : "beginning");
    }
    if (auto* token = qobject_cast<te::TokenData*>(object); token && !control.menuAction.isEmpty()) {
        QString const error = prv_pressTokenAction(token, control.menuAction, finger);
        return error.isEmpty() ? error : QStringLiteral("\"%1\": %2").arg(control.label, error);
    }
    if (qobject_cast<ContextMenuHandler*>(object)) {
        QString const error = pressContextAction(object, control.menuAction, finger);
        return error.isEmpty() ? error : QStringLiteral("\"%1\": %2").arg(control.label, error);
    }
    return finger.tap(object);
}

QList<QObject*> contextHandlersOffering(QObject* front, QString const& title) {
    QList<QObject*> offering;
    if (!front) return offering;
    for (Control* control : front->findChildren<Control*>()) {
        ContextMenuHandler* handler = control->contextMenuHandler();
        if (!handler || !shown(control, front) || !enabled(control, front)) continue;
        handler->showMenu();
        bool offers = false;
        for (ActionSet* set : handler->shownActionSets())
            for (int i = 0; set && i < set->count(); ++i)
                offers = offers || (set->at(i) && set->at(i)->title() == title && enabled(set->at(i), set));
        handler->hideMenu();
        if (offers) offering << handler;
    }
    return offering;
}

QString pressContextAction(QObject* object, QString const& title, Finger& finger) {
    QPointer<ContextMenuHandler> handler = qobject_cast<ContextMenuHandler*>(object);
    if (!handler) return QStringLiteral("no context menu");
    if (QString const error = finger.longPress(handler->control()); !error.isEmpty()) return error;
    handler->showMenu();
    QObject* picked = nullptr;
    for (ActionSet* set : handler->shownActionSets())
        for (int i = 0; set && i < set->count() && !picked; ++i)
            if (set->at(i) && set->at(i)->title() == title) picked = set->at(i);
    QString const error = picked && press(picked) ? QString() : QStringLiteral("its menu has no \"%1\"").arg(title);
    if (handler) handler->hideMenu();
    return error;
}

}  // namespace wm::rillwork::user
