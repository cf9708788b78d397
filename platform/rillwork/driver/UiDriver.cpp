#include "platform/rillwork/driver/UiDriver.h"

#include "platform/rillwork/VirtualKeyboard.h"

#include "platform/pps/client.h"
#include "platform/pps/parts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextEditMenu.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/Finger.h"
#include "platform/rillwork/driver/Reachable.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/ScreenState.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/pickers/ContactPicker.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/rillwork/places/PlacePicker.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/Clipboard.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPair>
#include <QPointer>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace wm::rillwork {

namespace {

QJsonObject prv_describe(QObject const* object) {
    return QJsonObject{{"class", object ? QString::fromLatin1(object->metaObject()->className()) : QString()},
                       {"objectName", object ? object->objectName() : QString()},
                       {"texts", QJsonArray::fromStringList(object ? user::shownTexts(object) : QStringList())}};
}

bool prv_named(QObject const* object, QString const& name) {
    if (name.isEmpty()) return false;
    return object->objectName() == name || object->property("title").toString() == name ||
           object->property("text").toString() == name;
}

template <class T>
T* prv_find(QObject* root, std::function<bool(T*)> const& match) {
    if (!root) return nullptr;
    if (auto* self = qobject_cast<T*>(root); self && match(self)) return self;
    for (T* candidate : root->findChildren<T*>())
        if (user::shown(candidate, root) && match(candidate)) return candidate;
    return nullptr;
}

// Every shown object of the kind that matches, the root first.
template <class T>
QList<QObject*> prv_findAll(QObject* root, std::function<bool(T*)> const& match) {
    QList<QObject*> found;
    if (!root) return found;
    if (auto* self = qobject_cast<T*>(root); self && match(self)) found << self;
    for (T* candidate : root->findChildren<T*>())
        if (user::shown(candidate, root) && match(candidate)) found << candidate;
    return found;
}

QString prv_name(QObject const* object) {
    QString kind = QString::fromLatin1(object->metaObject()->className());
    kind = kind.mid(kind.lastIndexOf(':') + 1);
    QString const title = object->property("title").toString();
    QString const text = object->property("text").toString();
    QString const shown = !title.isEmpty() ? title : text;
    QString named = kind;
    if (!object->objectName().isEmpty()) named += QStringLiteral(" %1").arg(object->objectName());
    if (!shown.isEmpty()) named += QStringLiteral(" \"%1\"").arg(shown);
    return named;
}

// The one reachable (shown and enabled) object among the matches, in *picked; an error when the
// name matches several or only disabled ones. Nothing picked and no error when there is no match.
QString prv_pick(QList<QObject*> const& found, QObject const* root, QString const& name, QObject** picked) {
    *picked = nullptr;
    QList<QObject*> reachable;
    for (QObject* object : found)
        if (user::enabled(object, root)) reachable << object;
    if (reachable.size() > 1) {
        QStringList names;
        for (QObject const* object : reachable) names << prv_name(object);
        return QStringLiteral("\"%1\" matches %2 controls: %3").arg(name).arg(reachable.size()).arg(names.join("; "));
    }
    if (reachable.size() == 1) {
        *picked = reachable.first();
        return QString();
    }
    if (!found.isEmpty()) return QStringLiteral("\"%1\" is disabled").arg(name);
    return QString();
}

// Of nested matches the innermost: a tap lands on the control that shows the text.
QList<QObject*> prv_innermost(QList<QObject*> const& found) {
    QList<QObject*> kept;
    for (QObject* object : found) {
        bool const holdsAnother = std::any_of(found.begin(), found.end(), [&](QObject* other) {
            for (QObject* at = other ? other->parent() : nullptr; at; at = at->parent())
                if (at == object) return true;
            return false;
        });
        if (!holdsAnother) kept << object;
    }
    return kept;
}

// The shown list rows showing the text, of those the lists realised (what they show and what is
// near it); several are named, not guessed. One is tapped as a finger does, scrolled into view first.
QString prv_tapRow(QObject* front, QString const& text, user::Finger& finger, bool* tapped) {
    *tapped = false;
    QList<QPair<ListView*, QVariantList>> rows;
    QStringList names;
    for (ListView* list : front->findChildren<ListView*>()) {
        if (!user::shown(list, front) || !list->dataModel()) continue;
        for (auto const& realized : list->realizedRows()) {
            QVariantList const& path = realized.first;
            VisualNode* row = realized.second;
            QStringList const shown = user::shown(row, list) ? user::shownTexts(row) : QStringList();
            if (!shown.contains(text)) continue;
            // A button of the row showing it is what is meant, or a control of it that takes a tap
            // of its own where it shows it (a label that edits on a tap): their turn comes next.
            QList<Button*> const buttons = row->findChildren<Button*>();
            if (std::any_of(buttons.begin(), buttons.end(),
                            [&](Button* b) { return user::shown(b, row) && prv_named(b, text); }))
                continue;
            QList<TapHandler*> const handlers = row->findChildren<TapHandler*>();
            if (std::any_of(handlers.begin(), handlers.end(), [&](TapHandler* h) {
                    return h->parent() && h->parent() != row && user::shown(h->parent(), row) &&
                           user::shownTexts(h->parent()).contains(text);
                }))
                continue;
            QStringList indices;
            for (QVariant const& index : path) indices << index.toString();
            rows << qMakePair(list, path);
            names << QStringLiteral("%1 row %2 (%3)").arg(prv_name(list), indices.join('.'), shown.join(", "));
        }
    }
    if (rows.size() > 1)
        return QStringLiteral("\"%1\" matches %2 rows: %3").arg(text).arg(rows.size()).arg(names.join("; "));
    if (rows.size() == 1) {
        *tapped = true;
        return finger.tapRow(rows.first().first, rows.first().second);
    }
    return QString();
}

// A row of a shown list that the list holds out of view, found as a user finds it: by swiping the
// list until it shows. The first list holding one has it tapped.
QString prv_tapFarRow(QObject* front, QString const& text, user::Finger& finger, bool* tapped) {
    *tapped = false;
    // The application runs while a search waits for rows: a list may go meanwhile.
    QList<QPointer<ListView>> lists;
    for (ListView* list : front->findChildren<ListView*>()) lists << list;
    for (QPointer<ListView> const& list : lists) {
        if (!list || !user::shown(list, front) || !list->dataModel()) continue;
        QVariantList const path = finger.findRow(list, text);
        if (path.isEmpty() || !list) continue;
        *tapped = true;
        return finger.tapRow(list, path);
    }
    return QString();
}

namespace te = wm::extensions::rillwork::tokenentry;

// A completion of what was typed into a shown token entry, titled with the text: tapping it makes
// it a token. Several are named, not guessed.
QString prv_tapCompletion(QObject* front, QString const& text, user::Finger& finger, bool* tapped) {
    *tapped = false;
    QList<QPair<te::TokenEntry*, te::TokenData*>> found;
    for (QObject* object : prv_findAll<te::TokenEntry>(front, [](te::TokenEntry*) { return true; })) {
        auto* entry = static_cast<te::TokenEntry*>(object);
        if (!user::enabled(entry, front)) continue;
        for (te::TokenData* completion : entry->completions())
            if (completion->title() == text) found << qMakePair(entry, completion);
    }
    if (found.size() > 1) return QStringLiteral("\"%1\" matches %2 completions").arg(text).arg(found.size());
    if (found.size() == 1) {
        *tapped = true;
        return finger.tap(found.first().second);
    }
    return QString();
}

// A button of the system dialog in front, showing the text.
QString prv_tapDialogButton(QString const& text, user::Finger& finger, bool* tapped) {
    *tapped = false;
    QList<system::SystemDialog*> const asked = system::SystemDialog::shownDialogs();
    if (asked.isEmpty()) return QString();
    for (system::SystemUiButton* button : {asked.last()->cancelButton(), asked.last()->confirmButton()})
        if (button && button->label() == text) {
            *tapped = true;
            return finger.tap(button);
        }
    return QString();
}

QString prv_tap(QObject* front, QString const& text, user::Finger& finger) {
    bool tapped = false;
    if (QString const error = prv_tapDialogButton(text, finger, &tapped); !error.isEmpty() || tapped) return error;
    if (QString const error = prv_tapCompletion(front, text, finger, &tapped); !error.isEmpty() || tapped) return error;
    if (QString const error = prv_tapRow(front, text, finger, &tapped); !error.isEmpty() || tapped) return error;
    // Buttons and toggles showing the text.
    // By what they show, or by what controls lists them by (a toggle's label beside it).
    auto const labelled = [&](QObject* object) {
        return prv_named(object, text) || user::controlLabel(object) == text;
    };
    QList<QObject*> buttons = prv_findAll<Button>(front, [&](Button* b) { return labelled(b); });
    buttons += prv_findAll<ImageButton>(front, [&](ImageButton* b) { return b->objectName() == text; });
    buttons += prv_findAll<AbstractToggleButton>(front, [&](AbstractToggleButton* b) { return labelled(b); });
    buttons += prv_findAll<DateTimePicker>(front, [&](DateTimePicker* p) { return labelled(p); });
    QObject* picked = nullptr;
    if (QString const error = prv_pick(buttons, front, text, &picked); !error.isEmpty()) return error;
    if (picked) return finger.tap(picked);
    // An option of a drop-down, segmented control or radio group: tapping it selects it.
    for (OptionList* options : front->findChildren<OptionList*>()) {
        if (!user::shown(options, front)) continue;
        for (int i = 0; i < options->count(); ++i)
            if (options->at(i)->text() == text) return finger.tap(options->at(i));
    }
    // A control showing the text whose own tap handler answers.
    QList<QObject*> handled;
    for (QObject* found : prv_findAll<TapHandler>(front, [&](TapHandler* h) {
             return h->parent() && (prv_named(h->parent(), text) || user::shownTexts(h->parent()).contains(text));
         }))
        handled << found->parent();
    if (QString const error = prv_pick(prv_innermost(handled), front, text, &picked); !error.isEmpty()) return error;
    if (picked) return finger.tap(picked);
    if (QString const error = prv_tapFarRow(front, text, finger, &tapped); !error.isEmpty() || tapped) return error;
    return QStringLiteral("nothing to tap shows \"%1\"").arg(text);
}

QString prv_trigger(QObject* front, QString const& name, user::Finger& finger) {
    if (auto* page = qobject_cast<Page*>(front);
        page && page->navigationBackButton() && prv_named(page->navigationBackButton(), name))
        return finger.tap(page->navigationBackButton());
    QObject* picked = nullptr;
    // A list's own Select More is a row's: a long press on the row offers it (below).
    auto const ofListRows = [](AbstractActionItem const* action) {
        auto const* list = qobject_cast<ListView const*>(action->parent() ? action->parent()->parent() : nullptr);
        return list && list->multiSelectActionSet() == action->parent();
    };
    QString error = prv_pick(prv_findAll<AbstractActionItem>(
                                 front, [&](AbstractActionItem* a) { return prv_named(a, name) && !ofListRows(a); }),
                             front, name, &picked);
    if (error.isEmpty() && !picked)
        error = prv_pick(
            prv_findAll<AbstractShortcut>(
                front,
                [&](AbstractShortcut* s) { return s->objectName() == name || s->property("key").toString() == name; }),
            front, name, &picked);
    // The application menu, swiped down over any page, while it is enabled.
    auto* application = Application::instance();
    Menu* menu = application && application->isMenuEnabled() ? application->menu() : nullptr;
    if (error.isEmpty() && !picked && menu)
        error =
            prv_pick(prv_findAll<AbstractActionItem>(menu, [&](AbstractActionItem* a) { return prv_named(a, name); }),
                     menu, name, &picked);
    if (!error.isEmpty()) return error;
    if (picked) return finger.tap(picked);
    // A context menu's, shown by a long press on a row or a control.
    QList<QObject*> const offering = user::contextHandlersOffering(front, name);
    if (offering.size() > 1) return QStringLiteral("\"%1\" is in %2 context menus").arg(name).arg(offering.size());
    if (offering.size() == 1) return user::pressContextAction(offering.first(), name, finger);
    return QStringLiteral("no action \"%1\"").arg(name);
}

// The text control or token entry of that object name or label (its hint, else the label before
// it), or the one a composite field of that object name holds.
QObject* prv_textInput(QObject* front, QString const& name) {
    // By its object name, or by what controls lists it by (its hint, else the label before it).
    auto const matches = [&](QObject* object) {
        return name.isEmpty() || object->objectName() == name || user::controlLabel(object) == name;
    };
    if (auto* control = prv_find<AbstractTextControl>(front, [&](AbstractTextControl* c) { return matches(c); }))
        return control;
    if (auto* entry = prv_find<te::TokenEntry>(front, [&](te::TokenEntry* e) { return matches(e); })) return entry;
    for (QObject* composite : prv_findAll<Control>(front, [&](Control* c) { return c->objectName() == name; })) {
        QList<QObject*> held;
        for (AbstractTextControl* control : composite->findChildren<AbstractTextControl*>())
            if (user::shown(control, composite)) held << control;
        for (te::TokenEntry* entry : composite->findChildren<te::TokenEntry*>())
            if (user::shown(entry, composite)) held << entry;
        if (held.size() == 1) return held.first();
    }
    return nullptr;
}

QJsonArray prv_pages(AbstractPane* pane) {
    QJsonArray pages;
    if (auto* navigation = qobject_cast<NavigationPane*>(pane)) {
        for (int i = 0; i < navigation->count(); ++i) pages.append(prv_describe(navigation->at(i)));
    } else if (pane) {
        pages.append(prv_describe(pane));
    }
    return pages;
}

// The shown lists of the front: each realised row's shown texts in the list's order (what the list
// shows and the rows near it), the number of the first of them and how many rows the list has.
QJsonArray prv_lists(QObject* front) {
    QJsonArray lists;
    if (!front) return lists;
    for (ListView* list : front->findChildren<ListView*>()) {
        if (!user::shown(list, front) || !list->dataModel()) continue;
        QJsonArray rows;
        for (auto const& realized : list->realizedRows())
            rows.append(QJsonArray::fromStringList(user::shownTexts(realized.second)));
        lists.append(QJsonObject{{"objectName", list->objectName()},
                                 {"rows", rows},
                                 {"first", list->firstRealized()},
                                 {"count", list->rowCount()}});
    }
    return lists;
}

// The documents the front and what it shows were made from: the front's first.
QJsonArray prv_documents(QObject* front) {
    QStringList names;
    if (!front) return QJsonArray();
    for (QObject* object : QList<QObject*>{front} + front->findChildren<QObject*>()) {
        QString const name = QmlDocument::documentOf(object);
        if (!name.isEmpty() && !names.contains(name) && user::shown(object, front)) names << name;
    }
    return QJsonArray::fromStringList(names);
}

// The document the front itself was made from: the sheet's page for a sheet made in code; empty
// for a page made in code.
QString prv_document(QObject* front) {
    QString name = QmlDocument::documentOf(front);
    if (auto* sheet = qobject_cast<Sheet*>(front); name.isEmpty() && sheet && sheet->content())
        name = QmlDocument::documentOf(sheet->content());
    return name;
}

// An attribute's value: a "json" one that holds a string is that string (a text of several lines,
// such as a calendar event); any other is its text.
QString prv_value(QString const& type, QString const& text) {
    if (type != QLatin1String("json")) return text;
    QJsonArray const wrapped = QJsonDocument::fromJson("[" + text.toUtf8() + "]").array();
    return wrapped.size() == 1 && wrapped.first().isString() ? wrapped.first().toString() : text;
}

// The invocations the application made, oldest first: what another application was asked to do.
QJsonArray prv_invocations() {
    QJsonArray invocations;
    for (system::InvokeRequest const& request : system::InvokeManager::invocations())
        invocations.append(QJsonObject{{"target", request.target()},
                                       {"action", request.action()},
                                       {"mime", request.mimeType()},
                                       {"uri", request.uri().toString()},
                                       {"data", QString::fromUtf8(request.data())}});
    return invocations;
}

// One command as execute() got it: its name, its argument (else the "target" attribute), all its
// attributes, the front (null when nothing is shown) and the picture it drew, if any.
struct Call {
    QString const& name;
    QString const& argument;
    QVariantMap const& command;
    QObject* front;
    QString& shot;
    // What the last "controls" listed, for "act".
    QList<user::Reachable>& controls;
    // What "state" found, for its answer.
    QJsonObject& state;
    // What every press goes through.
    user::Finger& finger;
};

// What a command needs before it runs: an application (else it is unknown), a front (else
// "nothing is shown").
enum class Needs { Nothing, Application, Front };

struct Command {
    char const* name;
    Needs needs;
    // The error text, empty on success.
    QString (*run)(Call const& call);
};

QString prv_screenshot(Call const& call) {
    if (!QDir::isAbsolutePath(call.argument)) return QStringLiteral("screenshot needs an absolute path");
    QString const error = SceneRenderer().save(call.argument);
    if (error.isEmpty()) call.shot = call.argument;
    return error;
}

QString prv_tab(Call const& call) {
    TabbedPane* tabs = user::tabs();
    if (!tabs) return QStringLiteral("the scene has no tabs");
    for (int i = 0; i < tabs->count(); ++i) {
        if (!prv_named(tabs->at(i), call.argument)) continue;
        tabs->setActiveTab(tabs->at(i));
        return QString();
    }
    return QStringLiteral("no tab \"%1\"").arg(call.argument);
}

QString prv_pool(Call const& call) {
    system::CardDoneMessage message;
    message.setReason(call.argument.isEmpty() ? call.command.value("reason").toString() : call.argument);
    system::InvokeManager::poolCard(message);
    return QString();
}

QString prv_invoke(Call const& call) {
    system::InvokeRequest request;
    // The invoking application, by its group id: a card that answers one application (its
    // invitations) finds it by that id. Without it the invocation comes from no application.
    if (call.command.contains(QStringLiteral("source"))) {
        QString const source = call.command.value(QStringLiteral("source")).toString();
        bool ok = false;
        unsigned const groupId = source.toUInt(&ok);
        if (!ok || groupId == 0) return QStringLiteral("source \"%1\" is no group id").arg(source);
        request.setSource(system::InvokeSource(groupId, call.command.value(QStringLiteral("installId")).toString()));
    }
    request.setTarget(call.argument);
    request.setAction(call.command.value("action").toString());
    request.setMimeType(call.command.value("mime").toString());
    request.setUri(QUrl(call.command.value("uri").toString()));
    request.setData(call.command.value("data").toString().toUtf8());
    system::InvokeManager::deliverInvocation(request);
    return QString();
}

QString prv_toast(Call const& call) {
    QList<system::SystemToast*> const shown = system::SystemToast::shownToasts();
    if (shown.isEmpty()) return QStringLiteral("no toast is shown");
    bool ok = false;
    int const result = call.argument.toInt(&ok);
    system::SystemToast::finish(shown.last(), ok ? result : 1);
    return QString();
}

template <void (Application::*signal)()>
QString prv_window(Call const&) {
    (Application::instance()->*signal)();
    return QString();
}

// A picker of dates and times opened by a tap and set to the value typed ("yyyy-MM-dd hh:mm"), as
// its wheels turned there would set it.
QString prv_pickDateTime(DateTimePicker* picker, Call const& call) {
    QString const typed = call.command.value("text").toString().trimmed();
    QDateTime const wanted = QDateTime::fromString(typed, QStringLiteral("yyyy-MM-dd hh:mm"));
    if (!wanted.isValid()) return QStringLiteral("\"%1\" is no date and time as yyyy-MM-dd hh:mm").arg(typed);
    if (!user::enabled(picker, call.front)) return QStringLiteral("\"%1\" is disabled").arg(call.argument);
    if (!picker->isExpanded())
        if (QString const error = call.finger.tap(picker); !error.isEmpty()) return error;
    picker->setValue(wanted);
    return QString();
}

// type and submit: into a text control, else a token entry (its query; submitted, the query
// confirmed as a token), tapped first as a finger does; type into a picker of dates and times sets
// its value.
QString prv_text(Call const& call) {
    bool const typing = call.name == "type";
    if (typing)
        if (auto* picker = prv_find<DateTimePicker>(call.front, [&](DateTimePicker* p) {
                return p->objectName() == call.argument || user::controlLabel(p) == call.argument;
            }))
            return prv_pickDateTime(picker, call);
    QObject* input = prv_textInput(call.front, call.argument);
    if (!input) return QStringLiteral("no text control \"%1\"").arg(call.argument);
    if (!user::enabled(input, call.front)) return QStringLiteral("\"%1\" is disabled").arg(call.argument);
    // The field being typed, its keyboard up and in reach, takes the next text without a tap, as a
    // person goes on typing; else the finger taps it first.
    QPoint at;
    bool typedOn = VirtualKeyboard::field() == input;
    if (typedOn) {
        call.finger.look();
        typedOn = call.finger.reachable(input, &at).isEmpty();
    }
    if (!typedOn)
        if (QString const error = call.finger.tap(input); !error.isEmpty()) return error;
    // What is typed stays in sight, as on a phone.
    ScrollView::bringIntoView(input);
    if (auto* control = qobject_cast<AbstractTextControl*>(input)) {
        if (typing)
            control->type(call.command.value("text").toString());
        else if (!control->pressEnter())
            return QStringLiteral("\"%1\" has no submit key: its Enter broke the line").arg(call.argument);
        return QString();
    }
    auto* entry = static_cast<te::TokenEntry*>(input);
    if (typing)
        entry->typeQuery(call.command.value("text").toString());
    else if (!entry->confirm())
        return QStringLiteral("\"%1\" is no recipient").arg(entry->query());
    return QString();
}

// paste NAME: the clipboard's text into the text control, as a finger does it: a tap on the field,
// a long press on it, then its menu's Paste.
QString prv_paste(Call const& call) {
    auto* field = qobject_cast<AbstractTextControl*>(prv_textInput(call.front, call.argument));
    if (!field) return QStringLiteral("no text control \"%1\"").arg(call.argument);
    if (!user::enabled(field, call.front)) return QStringLiteral("\"%1\" is disabled").arg(call.argument);
    if (QString const error = call.finger.tap(field); !error.isEmpty()) return error;
    if (QString const error = call.finger.longPress(field); !error.isEmpty()) return error;
    if (!TextEditMenu::instance()->open(field))
        return QStringLiteral("the clipboard holds no text to paste into \"%1\"").arg(call.argument);
    return call.finger.tap(TextEditMenu::instance()->pasteAction());
}

// What the user chooses in the next system picker the application opens: a file, a device contact,
// a calendar event, a place, or nothing.
QString prv_pick(Call const& call) {
    QVariantMap const& given = call.command;
    if (call.argument == "file") {
        pickers::FilePicker::setNextResult(given.value("path").toString().split('|'));
    } else if (call.argument == "contact") {
        // "id" is also the command's own, which its answer carries: "contact" names it beside one.
        pickers::ContactPicker::setNextContact(given.value(given.contains("contact") ? "contact" : "id").toInt());
    } else if (call.argument == "event") {
        pickers::CalendarEventPicker::setNextEvent(given.value("data").toString().toUtf8());
    } else if (call.argument == "place") {
        QVariantMap place;
        for (char const* name : {"name", "country", "region", "city", "street", "postalCode"})
            if (given.contains(name)) place.insert(name, given.value(name));
        for (char const* name : {"latitude", "longitude", "altitude", "horizontalAccuracy"})
            if (given.contains(name)) place.insert(name, given.value(name).toDouble());
        places::PlacePicker::setNextPlace(place);
    } else if (call.argument == "nothing") {
        pickers::FilePicker::setNextCancel();
        pickers::ContactPicker::setNextContact(-1);
        places::PlacePicker::setNextPlace(QVariantMap());
    } else {
        return QStringLiteral("pick file|contact|event|place|nothing, not \"%1\"").arg(call.argument);
    }
    return QString();
}

QString prv_controls(Call const& call) {
    call.controls = user::reachable(call.front, call.finger);
    return QString();
}

// controls, and what a walk checks on the same picture (ScreenState.h).
QString prv_state(Call const& call) {
    call.controls = user::reachable(call.front, call.finger);
    call.state = user::screenState(call.front, call.finger);
    return QString();
}

// scroll down|up|top|end|to TEXT: the front's list (the one of object name list::NAME) a screen
// towards its end or its beginning, to its beginning or its end, or until a row showing TEXT shows.
QString prv_scroll(Call const& call) {
    call.finger.look();
    QString const name = call.command.value("list").toString();
    ListView* list = SceneInput::frontList(call.finger.renderer(), call.front, name);
    if (!list)
        return name.isEmpty() ? QStringLiteral("no list is shown")
                              : QStringLiteral("no list \"%1\" is shown").arg(name);
    QString const& how = call.argument;
    if (how == QLatin1String("down") || how == QLatin1String("up")) {
        bool const down = how == QLatin1String("down");
        if (call.finger.swipe(list, down)) return QString();
        return QStringLiteral("%1 shows its %2").arg(user::Finger::nameOf(list), down ? "end" : "beginning");
    }
    if (how == QLatin1String("top") || how == QLatin1String("end")) {
        user::UserScrolling const scrolling(list);
        list->scrollToPosition(how == QLatin1String("top") ? ScrollPosition::Beginning : ScrollPosition::End);
        call.finger.look();
        return QString();
    }
    if (how.startsWith(QLatin1String("to "))) {
        QString const text = how.mid(3).trimmed();
        QString const named = user::Finger::nameOf(list);
        QPointer<ListView> const searched = list;
        if (!call.finger.findRow(list, text).isEmpty()) return QString();
        if (!searched) return QStringLiteral("%1 went while it was searched").arg(named);
        return QStringLiteral("no row of %1 shows \"%2\"").arg(named, text);
    }
    return QStringLiteral("scroll down|up|top|end|to TEXT, not \"%1\"").arg(how);
}

// swipe left|right [NAME]: a finger's swipe sideways across the control of that object name in
// front, else across the screen's middle.
QString prv_swipe(Call const& call) {
    QString const how = call.argument.section(' ', 0, 0);
    QString const name = call.argument.section(' ', 1).trimmed();
    if (how != QLatin1String("left") && how != QLatin1String("right"))
        return QStringLiteral("swipe left|right [NAME], not \"%1\"").arg(call.argument);
    QObject* control = nullptr;
    if (!name.isEmpty()) {
        control = prv_find<VisualNode>(call.front, [&name](VisualNode* node) { return node->objectName() == name; });
        if (!control) return QStringLiteral("no control \"%1\" is shown").arg(name);
    }
    return call.finger.swipeAcross(control, how == QLatin1String("left"));
}

// The control listed at that index, rebuilt since it was listed (a bubble drawn again as its text
// was read): the one shown now of its kind and label, as a person taps the new one (the same of
// several alike), else the one listed, which is gone.
user::Reachable prv_rebuilt(QList<user::Reachable> const& listed, int index, QList<user::Reachable> const& now) {
    auto const alike = [&listed, index](user::Reachable const& control) {
        return control.kind == listed[index].kind && control.label == listed[index].label;
    };
    auto before = std::count_if(listed.begin(), listed.begin() + index, alike);
    for (user::Reachable const& control : now)
        if (alike(control) && control.object && before-- == 0) return control;
    return listed[index];
}

QString prv_act(Call const& call) {
    bool ok = false;
    int const index = call.argument.toInt(&ok);
    if (!ok || index < 0 || index >= call.controls.size())
        return QStringLiteral("no control %1 of the %2 listed").arg(call.argument).arg(call.controls.size());
    user::Reachable& listed = call.controls[index];
    if (!listed.object) listed = prv_rebuilt(call.controls, index, user::reachable(call.front, call.finger));
    return user::act(listed, call.finger);
}

Command const st_commands[] = {
    {"dump", Needs::Nothing, [](Call const&) { return QString(); }},
    {"screenshot", Needs::Nothing, prv_screenshot},
    {"tab", Needs::Nothing, prv_tab},
    {"back", Needs::Nothing, [](Call const&) { return user::back(); }},
    {"invoke", Needs::Nothing, prv_invoke},
    {"pool", Needs::Nothing, prv_pool},
    {"toast", Needs::Nothing, prv_toast},
    {"thumbnail", Needs::Application, prv_window<&Application::emitThumbnail>},
    {"fullscreen", Needs::Application, prv_window<&Application::emitFullscreen>},
    {"invisible", Needs::Application, prv_window<&Application::emitInvisible>},
    {"asleep", Needs::Application, prv_window<&Application::emitAsleep>},
    {"awake", Needs::Application, prv_window<&Application::emitAwake>},
    {"swipedown", Needs::Application, prv_window<&Application::emitSwipeDown>},
    {"trigger", Needs::Front, [](Call const& call) { return prv_trigger(call.front, call.argument, call.finger); }},
    {"tap", Needs::Front, [](Call const& call) { return prv_tap(call.front, call.argument, call.finger); }},
    {"type", Needs::Front, prv_text},
    {"submit", Needs::Front, prv_text},
    {"paste", Needs::Front, prv_paste},
    {"pick", Needs::Nothing, prv_pick},
    {"controls", Needs::Front, prv_controls},
    {"state", Needs::Front, prv_state},
    {"act", Needs::Front, prv_act},
    {"scroll", Needs::Front, prv_scroll},
    {"swipe", Needs::Front, prv_swipe},
};

}  // namespace

// The driver's finger, with the input that keeps its focus and open menu.
struct UiDriver::Hand {
    SceneInput input;
    user::Finger finger{input};
};

UiDriver::UiDriver(QObject* parent, bool listen) : QObject(parent), m_hand(std::make_unique<Hand>()) {
    if (!listen) return;
    // The cards of the platform the driver plays that no stand-in plays: invoking one fails as on a
    // phone without it, so that the application takes its own way where it has one (its own cropper
    // for the picture editor's) and says so where it has none (the camera's).
    for (char const* absent : {"sys.pictureeditor.cardeditor", "sys.camera.card"})
        system::InvokeManager::setReplyError(QLatin1String(absent), system::InvokeReplyError::NoTarget);
    m_control = zel::pps::open((QByteArray(controlPath) + "?server").constData(), O_RDWR | O_CREAT, 0600);
    m_scene = zel::pps::open(scenePath, O_WRONLY | O_CREAT, 0600);
    if (m_control < 0 || m_scene < 0) {
        qWarning("UiDriver: can't serve %s: %s", controlPath, strerror(errno));
        prv_stop();
        return;
    }
    m_notifier = new QSocketNotifier(m_control, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { prv_readable(); });
    // What the driver shows moves as it does on a phone; it waits for a motion to end, as a person
    // does, before it acts or answers.
    AbstractAnimation::setTimed(true);
    connect(SceneActivity::instance(), &SceneActivity::pendingChanged, this, [this](bool pending) {
        if (!pending) prv_next();
    });
    m_stillness.setSingleShot(true);
    connect(&m_stillness, &QTimer::timeout, this, [this] {
        qWarning("UiDriver: the scene kept moving for %d ms; going on", st_stillnessMs);
        prv_next(true);
    });
    prv_answer(QString(), QStringLiteral("ok"));
}

UiDriver::~UiDriver() { prv_stop(); }

void UiDriver::prv_stop() {
    delete m_notifier;
    m_notifier = nullptr;
    if (m_control >= 0) ::close(m_control);
    if (m_scene >= 0) ::close(m_scene);
    for (int fd : m_parts)
        if (fd >= 0) ::close(fd);
    m_parts.clear();
    m_control = m_scene = -1;
}

void UiDriver::prv_readable() {
    static char st_buffer[zel::pps::maxFrameSize + 1];
    ssize_t const n = ::recv(m_control, st_buffer, zel::pps::maxFrameSize, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        qWarning("UiDriver: zeld closed %s", controlPath);
        prv_stop();
        return;
    }
    QStringList const lines = QString::fromUtf8(st_buffer, int(n)).split('\n');
    // A client's frame: "@control.ID" then its attributes; joins and leaves are ignored.
    if (lines.isEmpty() || !lines.first().startsWith('@')) return;
    QVariantMap const command = attributes(lines.mid(1));
    if (!command.contains("cmd")) return;
    m_waiting.append(command);
    prv_next();
}

void UiDriver::prv_next(bool anyway) {
    // A search lets the application run while it waits for rows: the next command waits for this one.
    if (m_executing) return;
    // A command acts, and an answer tells, once what moves on the screen stood still.
    if (SceneActivity::instance()->pending() && !anyway) {
        if (!m_stillness.isActive()) m_stillness.start(st_stillnessMs);
        return;
    }
    m_stillness.stop();
    if (m_answering) {
        m_answering = false;
        prv_answer(m_answerId, m_result);
        m_shot.clear();
    }
    while (!m_waiting.isEmpty()) {
        QVariantMap const command = m_waiting.takeFirst();
        m_executing = true;
        if (m_notifier) m_notifier->setEnabled(false);
        QString const error = execute(command);
        if (m_notifier) m_notifier->setEnabled(true);
        m_executing = false;
        m_answerId = command.value("id").toString();
        m_result = error.isEmpty() ? QStringLiteral("ok") : error;
        if (SceneActivity::instance()->pending()) {
            m_answering = true;
            m_stillness.start(st_stillnessMs);
            return;
        }
        prv_answer(m_answerId, m_result);
        m_shot.clear();
    }
}

QVariantMap UiDriver::attributes(QStringList const& lines) {
    QVariantMap command;
    for (QString const& line : lines) {
        int const name = line.indexOf(':');
        int const type = name < 0 ? -1 : line.indexOf(':', name + 1);
        if (type < 0) continue;
        command.insert(line.left(name), prv_value(line.mid(name + 1, type - name - 1), line.mid(type + 1)));
    }
    return command;
}

void UiDriver::prv_answer(QString const& id, QString const& result) {
    if (m_scene < 0) return;
    prv_heedRefusals();
    QString oneLine = result;
    oneLine.replace('\n', ' ');
    QJsonObject shown = scene();
    if (!m_shot.isEmpty()) shown.insert("screenshot", m_shot);
    std::string const seq = std::to_string(++m_seq);
    std::string const json = QJsonDocument(shown).toJson(QJsonDocument::Compact).toStdString();
    // Every attribute is written each time, so the object holds this answer alone and its size is known.
    std::string lines = "seq:n:" + seq + "\nid::" + id.toStdString() + "\nresult::" + oneLine.toStdString() + "\n";
    if (!m_shot.isEmpty()) lines += "path::" + m_shot.toStdString() + "\n";
    std::string const dropPath = m_shot.isEmpty() ? "-path\n" : "";
    std::string const whole = lines + "parts:n:0\nscene:json:" + json + "\n";
    if (zel::pps::objectSize(scenePath, whole) <= zel::pps::maxFrameSize) {
        prv_write(m_scene, scenePath, whole + dropPath);
        return;
    }
    // Too large for one object: the scene goes in parts first, then the answer names them.
    std::vector<std::string> const parts = zel::pps::partFrames(scenePath, seq, json);
    for (std::size_t n = 1; n <= parts.size(); ++n) {
        if (m_parts.size() < n) m_parts.push_back(-1);
        int& fd = m_parts[n - 1];
        std::string const path = zel::pps::partPath(scenePath, n);
        if (fd < 0) fd = zel::pps::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) {
            qWarning("UiDriver: can't open %s: %s", path.c_str(), strerror(errno));
            return;
        }
        prv_write(fd, path, parts[n - 1]);
    }
    prv_write(m_scene, scenePath, lines + "parts:n:" + std::to_string(parts.size()) + "\n-scene\n" + dropPath);
}

void UiDriver::prv_write(int fd, std::string const& path, std::string const& frame) {
    if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) < 0)
        qWarning("UiDriver: can't write %s: %s", path.c_str(), strerror(errno));
}

void UiDriver::prv_heedRefusals() {
    std::vector<int> fds{m_scene};
    fds.insert(fds.end(), m_parts.begin(), m_parts.end());
    char notice[256];
    for (int fd : fds)
        for (ssize_t n; fd >= 0 && (n = ::recv(fd, notice, sizeof notice, MSG_DONTWAIT)) > 0;)
            if (int const code = zel::pps::refusalCode(notice, std::size_t(n)))
                qWarning("UiDriver: zeld refused an answer: %s", strerror(code));
}

QString UiDriver::execute(QVariantMap const& command) {
    QString const line = command.value("cmd").toString().trimmed();
    int const space = line.indexOf(' ');
    QString const name = space < 0 ? line : line.left(space);
    QString argument = space < 0 ? QString() : line.mid(space + 1).trimmed();
    if (argument.isEmpty()) argument = command.value("target").toString();
    // A finger comes down again only past a double tap's interval, before it looks for what to press.
    static QStringList const st_gestures{"tap", "trigger", "type", "submit", "act", "scroll", "swipe"};
    if (st_gestures.contains(name)) m_hand->finger.pause();
    QObject* front = user::front();
    m_shot.clear();
    m_state = QJsonObject();
    for (Command const& entry : st_commands) {
        if (name != QLatin1String(entry.name)) continue;
        if (entry.needs == Needs::Application && !Application::instance()) break;
        if (entry.needs == Needs::Front && !front) return QStringLiteral("nothing is shown");
        return entry.run(Call{name, argument, command, front, m_shot, m_controls, m_state, m_hand->finger});
    }
    if (!front) return QStringLiteral("nothing is shown");
    return QStringLiteral("unknown command \"%1\"").arg(name);
}

QJsonObject UiDriver::scene() const {
    QJsonObject scene;
    auto* application = Application::instance();
    QJsonArray tabs;
    QJsonArray panes;
    if (TabbedPane* tabbed = user::tabs()) {
        for (int i = 0; i < tabbed->count(); ++i) {
            Tab* tab = tabbed->at(i);
            tabs.append(QJsonObject{{"title", tab->title()},
                                    {"objectName", tab->objectName()},
                                    {"active", tab == tabbed->activeTab()},
                                    {"newContentAvailable", tab->newContentAvailable()},
                                    {"unreadContentCount", tab->unreadContentCount()},
                                    {"description", tab->description()}});
            panes.append(QJsonObject{{"tab", tab->title()}, {"pages", prv_pages(tab->content())}});
        }
    } else if (application && application->scene()) {
        panes.append(QJsonObject{{"tab", QString()}, {"pages", prv_pages(application->scene())}});
    }
    scene.insert("tabs", tabs);
    scene.insert("panes", panes);
    QJsonArray sheets;
    QJsonArray dialogs;
    for (AbstractDialog* open : AbstractDialog::openSheets())
        (qobject_cast<Sheet*>(open) ? sheets : dialogs).append(prv_describe(open));
    for (system::SystemDialog* dialog : system::SystemDialog::shownDialogs()) {
        QJsonArray texts{dialog->title(), dialog->body()};
        for (system::SystemUiButton* button : {dialog->cancelButton(), dialog->confirmButton()})
            if (button && !button->label().isEmpty()) texts.append(button->label());
        dialogs.append(
            QJsonObject{{"class", "wm::system::SystemDialog"}, {"objectName", dialog->objectName()}, {"texts", texts}});
    }
    scene.insert("sheets", sheets);
    scene.insert("dialogs", dialogs);
    scene.insert("toasts", QJsonArray::fromStringList(system::SystemToast::recentBodies()));
    QStringList shownToasts;
    for (system::SystemToast const* toast : system::SystemToast::shownToasts()) shownToasts << toast->body();
    scene.insert("toastsShown", QJsonArray::fromStringList(shownToasts));
    scene.insert("lists", prv_lists(user::front()));
    // A list of the front page choosing rows (after a row's Select More).
    if (user::choosing(qobject_cast<Page*>(user::front()))) scene.insert("choosing", true);
    scene.insert("document", prv_document(user::front()));
    scene.insert("documents", prv_documents(user::front()));
    QJsonArray controls;
    for (user::Reachable const& control : m_controls) {
        QJsonObject listed{{"kind", control.kind}, {"label", control.label}};
        if (control.selected) listed.insert("selected", true);
        if (!control.role.isEmpty()) listed.insert("role", control.role);
        if (!control.rowKind.isEmpty()) listed.insert("rowKind", control.rowKind);
        if (!control.part.isEmpty()) listed.insert("part", control.part);
        controls.append(listed);
    }
    scene.insert("controls", controls);
    if (!m_state.isEmpty()) scene.insert("state", m_state);
    // While the on-screen keyboard is up: the field it is up for, by its label.
    if (Control const* typed = VirtualKeyboard::field()) scene.insert("keyboard", user::controlLabel(typed));
    scene.insert("invocations", prv_invocations());
    // What a paste would give: the clipboard's text.
    scene.insert("clipboard", QString::fromUtf8(system::Clipboard().value(QStringLiteral("text/plain"))));
    return scene;
}

}  // namespace wm::rillwork
