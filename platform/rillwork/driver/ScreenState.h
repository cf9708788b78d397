// What a walk through the UI checks after each step, from the finger's picture of the scene as it
// stands (Finger::look): the keyboard (its height) and the field it is up for, the text control that
// holds the focus, each with whether it is shown, in front (not under a sheet, a dialog or another
// page), reached by a tap (after a swipe) and where its cursor is drawn; every shown and enabled
// action of the front (its bar's, its overflow menu's, its title bar's and its back) with why a
// finger cannot reach it (none while a system dialog or the tabs' sidebar takes every press); the
// texts of the text controls of every tab's pages and of the open sheets and dialogs, by their
// screen (never a password's); and the faults the layout check found on that picture.
#ifndef WM_RILLWORK_SCREENSTATE_H
#define WM_RILLWORK_SCREENSTATE_H

#include <QJsonObject>

class QObject;

namespace wm::rillwork::user {

class Finger;

// {"keyboard": height, "keyboardField": FIELD or null, "focused": FIELD or null, "hideRequests": how
// many times the application asked the keyboard down, "front": SCREEN, "sidebar": whether the tabs'
// sidebar is open over the pages, "actions": [{"label", "why"}], "fields": [{"screen", "label",
// "text"}], "screens": [{"id", "document", "title"}], "faults": [...]}.
// A FIELD is {"label", "name", "screen", "shown", "inFront", "focused", "away" (swiped out of sight
// in the scroll view or the list whose head holds it: a swipe brings it), "why" (empty when a tap
// reaches it, or a swipe), "cursor" (empty when its cursor is drawn in sight, else why not; empty
// too where it is not reached)}; a SCREEN the number the driver gives each page, sheet and dialog
// it sees, the same while it lives.
QJsonObject screenState(QObject* front, Finger& finger);

}  // namespace wm::rillwork::user

#endif
