#include "platform/rillwork/driver/Reachable.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/Finger.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/ControlLabels.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"

#include <QSet>

namespace wm::rillwork::user {

namespace {

namespace te = wm::extensions::rillwork::tokenentry;

// Reached now, or once a swipe brings it into its scroll view.
bool prv_reaches(Finger const& finger, QObject const* object, bool longPress = false) {
    return finger.reachable(object, nullptr, longPress).isEmpty() || finger.swipeableTo(object);
}

// Rows are reached as rows, not by what they hold.
bool prv_inRow(QObject const* object, QObject const* root) {
    for (QObject const* at = object ? object->parent() : nullptr; at && at != root; at = at->parent())
        if (qobject_cast<ListView const*>(at)) return true;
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

void prv_actions(QList<Reachable>& found, Page* page, Finger const& finger) {
    if (!page) return;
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
        if (onBar ? prv_reaches(finger, action) : overflow)
            found << prv_found("action", prv_label(action, action->title()), action);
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

// A row's context menu, as a long press shows it: the actions of its sets, or those a context menu
// handler offers when it is shown (and hidden again at once). Of a row out of view (drawn false),
// what a swipe brings in.
void prv_contextMenu(QList<Reachable>& found, VisualNode* row, QString const& label, Finger const& finger, bool drawn) {
    QList<Control*> controls = row->findChildren<Control*>();
    if (auto* control = qobject_cast<Control*>(row)) controls.prepend(control);
    for (Control* control : controls)
        if (ContextMenuHandler* handler = control->contextMenuHandler()) {
            if (drawn && !prv_reaches(finger, control, true)) return;
            handler->showMenu();
            for (ActionSet* set : handler->shownActionSets())
                for (int i = 0; set && i < set->count(); ++i)
                    if (AbstractActionItem* action = set->at(i); action && shown(action, set) && enabled(action, set)) {
                        found << prv_found("context", label + QStringLiteral(": ") + action->title(), handler);
                        found.last().menuAction = action->title();
                    }
            handler->hideMenu();
            return;
        }
    for (ActionSet* set : row->findChildren<ActionSet*>()) {
        if (!set->parent() || (drawn && !prv_reaches(finger, set->parent(), true))) continue;
        for (int i = 0; i < set->count(); ++i)
            if (AbstractActionItem* action = set->at(i); action && shown(action, row) && enabled(action, row))
                found << prv_found("context", label + QStringLiteral(": ") + action->title(), action);
    }
}

// Every row a swipe and a tap reach, up to the bound; of the first row of each kind (its item type
// and its row class, in its section of a list of two levels), the actions of its context menu and
// its buttons.
void prv_rows(QList<Reachable>& found, QObject* front, Finger& finger) {
    for (ListView* list : front->findChildren<ListView*>()) {
        if (!shown(list, front) || !enabled(list, front) || !list->dataModel() || prv_inRow(list, front)) continue;
        if (!finger.swipeable(list)) continue;
        QSet<QString> kinds;
        int listed = 0;
        walkRows(list->dataModel(), QVariantList(), [&](QVariantList const& path) {
            VisualNode* row = list->rowAt(path);
            if (!row || !shown(row, list)) return false;
            // Out of view, a swipe brings it in; in view, a tap must reach it.
            bool const drawn = !finger.renderer().rectOf(row).isNull();
            if (drawn && !prv_reaches(finger, row)) return false;
            QString const type = list->listItemTypeMapper()
                                     ? list->listItemTypeMapper()->itemType(list->dataModel()->data(path), path)
                                     : list->dataModel()->itemType(path);
            QString const section = path.size() > 1 ? path.first().toString() : QString();
            QString const kind = type + '/' + QString::fromLatin1(row->metaObject()->className()) + '/' + section;
            QStringList const texts = shownTexts(row, false);
            QString const label = texts.isEmpty() ? list->objectName() : texts.first();
            found << prv_found("row", label, list, path);
            found.last().rowKind = list->objectName() + '|' + kind;
            found.last().selected = list->isSelected(path);
            if (!kinds.contains(kind)) {
                kinds.insert(kind);
                prv_contextMenu(found, row, label, finger, drawn);
                // What a row offers beside its tap (a bubble's Join and Preview).
                for (Button* button : row->findChildren<Button*>())
                    if (shown(button, row) && enabled(button, row) && (!drawn || prv_reaches(finger, button)))
                        found << prv_found("button", label + QStringLiteral(": ") + prv_label(button, button->text()),
                                           button);
            }
            return ++listed >= rowBound;
        });
    }
}

// A toggle's or check box's name: its own text, else the label beside it.
QString prv_toggleLabel(QObject const* toggle) {
    if (auto const* check = qobject_cast<CheckBox const*>(toggle); check && !check->text().trimmed().isEmpty())
        return check->text();
    return prv_label(toggle, detail::labelOf(toggle, true));
}

QString prv_fieldLabel(QObject const* field, QString const& hint) {
    return prv_label(field, hint.trimmed().isEmpty() ? detail::labelOf(field, false) : hint);
}

void prv_options(QList<Reachable>& found, OptionList* options, Finger const& finger) {
    auto* drop = qobject_cast<DropDown*>(options);
    // A closed drop-down's values are a tap away.
    bool const closed = drop && !drop->isExpanded();
    if (closed && !prv_reaches(finger, drop)) return;
    QString const title = drop ? drop->title() : QString();
    QString const kind = qobject_cast<SegmentedControl*>(options) ? "segment" : "choice";
    for (int i = 0; i < options->count(); ++i) {
        Option* option = options->at(i);
        if (!closed && !prv_reaches(finger, option)) continue;
        QString const text = option->text();
        found << prv_found(kind, title.isEmpty() ? text : title + QStringLiteral(": ") + text, options, QVariantList(),
                           i);
        found.last().selected = i == options->selectedIndex();
    }
}

void prv_controls(QList<Reachable>& found, QObject* front, Finger& finger) {
    for (QObject* object : front->findChildren<QObject*>()) {
        if (!shown(object, front) || !enabled(object, front) || prv_inRow(object, front)) continue;
        if (auto* button = qobject_cast<Button*>(object)) {
            if (prv_reaches(finger, button)) found << prv_found("button", prv_label(button, button->text()), button);
        } else if (qobject_cast<ImageButton*>(object)) {
            if (prv_reaches(finger, object)) found << prv_found("button", object->objectName(), object);
        } else if (auto* toggle = qobject_cast<AbstractToggleButton*>(object)) {
            if (!prv_reaches(finger, toggle)) continue;
            found << prv_found("toggle", prv_toggleLabel(toggle), toggle);
            found.last().selected = toggle->isChecked();
        } else if (auto* field = qobject_cast<AbstractTextControl*>(object)) {
            if (prv_reaches(finger, field))
                found << prv_found("field", prv_fieldLabel(field, field->hintText()), field);
        } else if (auto* entry = qobject_cast<te::TokenEntry*>(object)) {
            if (prv_reaches(finger, entry))
                found << prv_found("field", prv_fieldLabel(entry, entry->hintText()), entry);
        } else if (auto* options = qobject_cast<OptionList*>(object)) {
            prv_options(found, options, finger);
        } else if (auto* tap = qobject_cast<TapHandler*>(object); tap && tap->parent()) {
            if (!prv_reaches(finger, tap->parent())) continue;
            QStringList const texts = shownTexts(tap->parent());
            found << prv_found("tile", prv_label(tap->parent(), texts.mid(0, 2).join(QStringLiteral(" / "))), tap);
        } else if (auto* node = qobject_cast<VisualNode*>(object);
                   node && node->takesTouches() && !qobject_cast<ListView*>(node)) {
            // A control that acts on its own touches (a group's icon).
            if (!prv_reaches(finger, node)) continue;
            QStringList const texts = shownTexts(node);
            found << prv_found("tile", prv_label(node, texts.mid(0, 2).join(QStringLiteral(" / "))), node);
        }
    }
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
    if (auto* sheet = qobject_cast<Sheet*>(front))
        prv_actions(found, sheet->content(), finger);
    else if (auto* page = qobject_cast<Page*>(front))
        prv_actions(found, page, finger);
    if (AbstractDialog::openSheets().isEmpty()) prv_menu(found);
    prv_controls(found, front, finger);
    prv_rows(found, front, finger);
    return found;
}

QString act(Reachable const& control, Finger& finger) {
    QObject* object = control.object;
    if (!object) return QStringLiteral("\"%1\" is gone").arg(control.label);
    if (control.option >= 0) {
        auto* options = static_cast<OptionList*>(object);
        if (control.option >= options->count()) return QStringLiteral("\"%1\" is gone").arg(control.label);
        return finger.tap(options->at(control.option));
    }
    if (control.kind == QLatin1String("row")) return finger.tapRow(static_cast<ListView*>(object), control.path);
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
