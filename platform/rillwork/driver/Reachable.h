// What a user can act on in front, as one list a crawl of the whole UI walks: the front page's
// actions (its own back button, those on its bar, in its overflow menu, on its title bar), the
// application menu's while no sheet or dialog is open, buttons and image buttons, toggles and check
// boxes, text fields (by their hint, else their label), pickers of dates and times and the wheels
// of one open, a recipients field's completions of what was typed (and what a long press on each of its tokens offers:
// "TOKEN: ACTION"), each option of every segmented control, drop-down and radio group, every control a tap handler or
// its own touches act on (a tile), the rows each list realised (those it shows and the rows near them, which a swipe
// brings in), the rows beyond them as one entry each way and, of every row, its context menu's actions and the controls
// it holds ("ROW: BUTTON"), a shown toast's button ("BODY: BUTTON") and the tab menu of a tab bar with more tabs than
// fit
// ("Tab menu"); with a system dialog in front, its buttons alone; with the tabs' sidebar open, its tabs alone. Only
// what a finger reaches (Finger.h) is listed: nothing hidden, disabled, drawn without a size, off the screen or under a
// sheet, dialog or toast.
#ifndef WM_RILLWORK_REACHABLE_H
#define WM_RILLWORK_REACHABLE_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace wm::rillwork::user {

class Finger;

struct Reachable {
    // "action", "menu", "button", "toggle" (a toggle or check box), "field", "completion" (of what
    // a recipients field was given), "segment" (of a segmented control), "choice" (of a drop-down or
    // radio group), "picker" (of dates and times: a tap opens or closes it), "wheel" (of an open
    // picker: "Due date: Day +" turns its day on, "−" back), "tile", "row", "context" (an action
    // of a row's or a token's context menu), "more" (the rows of a list beyond those listed: "N
    // more rows below"; acting on it swipes a screen there), "tabs" (the tab menu: it opens the
    // sidebar) or "tab" (a tab of the open sidebar: it shows, and the sidebar closes).
    QString kind;
    // What it shows (a row's first text, with the file it shows, or "Picture N" for a row that
    // shows only a picture; an option as "title: option"), else its object name.
    QString label;
    QPointer<QObject> object;
    // A row's index path; an option's index in its list; a wheel's part, twice, and 1 more on.
    QVariantList path;
    int option = -1;
    // An option that is the one selected; a toggle that is on; a picker that is open.
    bool selected = false;
    // A title bar's action: "accept" or "dismiss"; the bar's back: "back"; the Cancel of a list
    // choosing rows and a system dialog's cancel button: "cancel"; the dialog's other: "confirm";
    // a token entry's field: "recipients"; a toast's button: "toast"; more rows: "down" or "up".
    QString role;
    // Of a context menu's action shown by a context menu handler (the object), or by a long press
    // on a token (the object) whose menu does not show yet: the action's title.
    QString menuAction;
    // Of a row and of what it holds: the row's kind (item type, row class and section), the same
    // for rows a crawl takes once.
    QString rowKind;
    // Of what a row holds: what it is in its row, the same in rows alike (a button's text, a
    // context action's title, a tile's object name).
    QString part;
};

QList<Reachable> reachable(QObject* front, Finger& finger);
// What a control goes by where it is listed outside a row: a button's text, a toggle's (else the
// label beside it), a field's hint (else the label before it), a picker's title (else the label
// before it), else its object name. The driver's commands find it by it.
QString controlLabel(QObject const* control);
// The actions of that title the context menu handlers of the front's shown controls offer, by the
// handler that shows each.
QList<QObject*> contextHandlersOffering(QObject* front, QString const& title);
// A long press on the handler's control, then its action of that title; the error text.
QString pressContextAction(QObject* handler, QString const& title, Finger& finger);
// Acts on it as a user's tap does; the error text, empty on success.
QString act(Reachable const& control, Finger& finger);

}  // namespace wm::rillwork::user

#endif
