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
#include "platform/rillwork/driver/UserActions.h"

#include <QSet>

namespace wm::rillwork::user {

namespace {

bool prv_reachable(QObject const* object, QObject const* root) {
    return object && shown(object, root) && enabled(object, root);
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
    return shown.isEmpty() ? object->objectName() : shown;
}

void prv_actions(QList<Reachable>& found, Page* page) {
    if (!page) return;
    if (TitleBar* bar = page->titleBar())
        for (ActionItem* action : {bar->dismissAction(), bar->acceptAction()})
            if (prv_reachable(action, page)) {
                found << prv_found("action", prv_label(action, action->title()), action);
                found.last().role = action == bar->acceptAction() ? "accept" : "dismiss";
            }
    for (int i = 0; i < page->actionCount(); ++i)
        if (AbstractActionItem* action = page->actionAt(i); prv_reachable(action, page))
            found << prv_found("action", prv_label(action, action->title()), action);
}

void prv_menu(QList<Reachable>& found) {
    auto* application = Application::instance();
    Menu* menu = application && application->isMenuEnabled() ? application->menu() : nullptr;
    if (!menu) return;
    QList<AbstractActionItem*> actions{menu->helpAction(), menu->settingsAction()};
    for (int i = 0; i < menu->actionCount(); ++i) actions << menu->actionAt(i);
    for (AbstractActionItem* action : actions)
        if (prv_reachable(action, menu)) found << prv_found("menu", prv_label(action, action->title()), action);
}

// A row's context menu, as a long press shows it: the actions of its sets, or those a context menu
// handler offers when it is shown (and hidden again at once).
void prv_contextMenu(QList<Reachable>& found, VisualNode* row, QString const& label) {
    QList<Control*> controls = row->findChildren<Control*>();
    if (auto* control = qobject_cast<Control*>(row)) controls.prepend(control);
    for (Control* control : controls)
        if (ContextMenuHandler* handler = control->contextMenuHandler()) {
            handler->showMenu();
            for (ActionSet* set : handler->shownActionSets())
                for (int i = 0; set && i < set->count(); ++i)
                    if (AbstractActionItem* action = set->at(i); prv_reachable(action, set)) {
                        found << prv_found("context", label + QStringLiteral(": ") + action->title(), handler);
                        found.last().menuAction = action->title();
                    }
            handler->hideMenu();
            return;
        }
    for (ActionSet* set : row->findChildren<ActionSet*>())
        for (int i = 0; i < set->count(); ++i)
            if (AbstractActionItem* action = set->at(i); prv_reachable(action, row))
                found << prv_found("context", label + QStringLiteral(": ") + action->title(), action);
}

// The first row of each kind (its item type and its row class, in its section of a list of two
// levels), the actions of its context menu and its buttons.
void prv_rows(QList<Reachable>& found, QObject* front) {
    for (ListView* list : front->findChildren<ListView*>()) {
        if (!prv_reachable(list, front) || !list->dataModel() || prv_inRow(list, front)) continue;
        QSet<QString> kinds;
        walkRows(list->dataModel(), QVariantList(), [&](QVariantList const& path) {
            VisualNode* row = list->rowAt(path);
            if (!row || !shown(row, list)) return false;
            QString const type = list->listItemTypeMapper()
                                     ? list->listItemTypeMapper()->itemType(list->dataModel()->data(path), path)
                                     : list->dataModel()->itemType(path);
            QString const section = path.size() > 1 ? path.first().toString() : QString();
            QString const kind = type + '/' + QString::fromLatin1(row->metaObject()->className()) + '/' + section;
            if (kinds.contains(kind)) return false;
            kinds.insert(kind);
            QStringList const texts = shownTexts(row, false);
            QString const label = texts.isEmpty() ? list->objectName() : texts.first();
            found << prv_found("row", label, list, path);
            prv_contextMenu(found, row, label);
            // What a row offers beside its tap (a bubble's Join and Preview).
            for (Button* button : row->findChildren<Button*>())
                if (prv_reachable(button, row))
                    found << prv_found("button", label + QStringLiteral(": ") + prv_label(button, button->text()),
                                       button);
            return false;
        });
    }
}

}  // namespace

QList<Reachable> reachable(QObject* front) {
    QList<Reachable> found;
    if (!front) return found;
    if (auto* sheet = qobject_cast<Sheet*>(front))
        prv_actions(found, sheet->content());
    else if (auto* page = qobject_cast<Page*>(front))
        prv_actions(found, page);
    if (AbstractDialog::openSheets().isEmpty()) prv_menu(found);
    for (QObject* object : front->findChildren<QObject*>()) {
        if (!prv_reachable(object, front) || prv_inRow(object, front)) continue;
        if (auto* button = qobject_cast<Button*>(object))
            found << prv_found("button", prv_label(button, button->text()), button);
        else if (qobject_cast<ImageButton*>(object))
            found << prv_found("button", object->objectName(), object);
        else if (auto* options = qobject_cast<OptionList*>(object)) {
            QString const title =
                qobject_cast<DropDown*>(options) ? static_cast<DropDown*>(options)->title() : QString();
            QString const kind = qobject_cast<SegmentedControl*>(options) ? "segment" : "choice";
            for (int i = 0; i < options->count(); ++i) {
                QString const text = options->at(i)->text();
                found << prv_found(kind, title.isEmpty() ? text : title + QStringLiteral(": ") + text, options,
                                   QVariantList(), i);
                found.last().selected = i == options->selectedIndex();
            }
        } else if (auto* tap = qobject_cast<TapHandler*>(object); tap && tap->parent()) {
            QStringList const texts = shownTexts(tap->parent());
            found << prv_found("tile", prv_label(tap->parent(), texts.mid(0, 2).join(QStringLiteral(" / "))), tap);
        } else if (auto* node = qobject_cast<VisualNode*>(object);
                   node && node->takesTouches() && !qobject_cast<ListView*>(node)) {
            // A control that acts on its own touches (a group's icon).
            QStringList const texts = shownTexts(node);
            found << prv_found("tile", prv_label(node, texts.mid(0, 2).join(QStringLiteral(" / "))), node);
        }
    }
    prv_rows(found, front);
    return found;
}

QString act(Reachable const& control) {
    QObject* object = control.object;
    if (!object) return QStringLiteral("\"%1\" is gone").arg(control.label);
    if (control.option >= 0) {
        static_cast<OptionList*>(object)->setSelectedIndex(control.option);
        return QString();
    }
    if (control.kind == QLatin1String("tile")) {
        if (auto* tap = qobject_cast<TapHandler*>(object))
            tap->tap();
        else
            static_cast<VisualNode*>(object)->tapByTouch();
        return QString();
    }
    if (control.kind == QLatin1String("row")) {
        static_cast<ListView*>(object)->tap(control.path);
        return QString();
    }
    if (QPointer<ContextMenuHandler> handler = qobject_cast<ContextMenuHandler*>(object)) {
        handler->showMenu();
        QObject* picked = nullptr;
        for (ActionSet* set : handler->shownActionSets())
            for (int i = 0; set && i < set->count() && !picked; ++i)
                if (set->at(i) && set->at(i)->title() == control.menuAction) picked = set->at(i);
        QString const error = picked && press(picked) ? QString() : QStringLiteral("\"%1\" is gone").arg(control.label);
        if (handler) handler->hideMenu();
        return error;
    }
    return press(object) ? QString() : QStringLiteral("\"%1\" takes no tap").arg(control.label);
}

}  // namespace wm::rillwork::user
