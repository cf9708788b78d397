// What a user can act on in front, as one list a crawl of the whole UI walks: the front page's
// actions (on its bar, in its overflow menu, on its title bar), the application menu's while no
// sheet or dialog is open, buttons, each option of every segmented control, drop-down and radio
// group, every control a tap handler or its own touches act on (a tile), and the first row of each
// kind of every list with its context menu and its buttons ("ROW: BUTTON"). Hidden and disabled
// controls are left out; toggles too, whose tap changes a setting and opens nothing.
#ifndef WM_RILLWORK_REACHABLE_H
#define WM_RILLWORK_REACHABLE_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace wm::rillwork::user {

struct Reachable {
    // "action", "menu", "button", "segment" (of a segmented control), "choice" (of a drop-down or
    // radio group), "tile", "row" or "context" (an action of a row's context menu).
    QString kind;
    // What it shows (a row's first text, an option as "title: option"), else its object name.
    QString label;
    QPointer<QObject> object;
    // A row's index path; an option's index in its list.
    QVariantList path;
    int option = -1;
    // An option that is the one selected.
    bool selected = false;
    // A title bar's action: "accept" or "dismiss".
    QString role;
    // Of a context menu's action shown by a context menu handler (the object): the action's title.
    QString menuAction;
};

QList<Reachable> reachable(QObject* front);
// Acts on it as a user's tap does; the error text, empty on success.
QString act(Reachable const& control);

}  // namespace wm::rillwork::user

#endif
